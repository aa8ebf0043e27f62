// The input of fluxfield_flat_voltage: the magnetic records (conditions, sources,
// materials, nonlinear parameters) and what this program adds to them: the conductors driven by a potential drop (single
// or in go/return couples, on subdomains or on boundary lines), the sine, cosine and
// square-wave drops of the couples, and the time interval. A data reader fills them once;
// the rest of the run reads them.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "magnetic_records.hpp"

namespace derivados {

// Conductors driven by a potential drop: one table for the domain conductors (one
// subdomain reference each) and one for the line conductors (one line reference and a
// thickness each). A couple joins two conductors of one table whose currents are
// opposite, under one potential drop.
struct potential_drop_table {
  static constexpr std::size_t capacity = 100;
  struct conductor {
    int refs = 0;                 // subdomain or line reference
    double thickness = 0.0;       // m, line conductors only
    int sigma_modo = 0;           // conductivity: 1 by function (gives 0), 2 constant
    double sigma_valor = 0.0;     // S/m
    std::string sigma_fname;      // the material's name for a function conductivity
    int modo = 0;                 // potential drop of a single conductor: 1 function, 2 constant
    double valor = 0.0;           // V/m
    std::string fname;            // function name of the drop
    double initial_current = 0.0; // A at the initial time
    bool operator==(const conductor&) const = default;
  };
  struct couple {
    int first = 0, second = 0;    // conductor numbers (1-based) of the go and return member
    int modo = 0;                 // potential drop: 1 function, 2 constant
    double valor = 0.0;           // V/m
    std::string fname;            // "sine", "cosine" or a built-in function name
    bool operator==(const couple&) const = default;
  };
  std::vector<conductor> conductors;
  std::vector<couple> couples;

  int numero() const { return static_cast<int>(conductors.size()); }
  int ncouples() const { return static_cast<int>(couples.size()); }
  const conductor& at(int i) const { return conductors[static_cast<std::size_t>(i) - 1]; }
  const couple& couple_at(int q) const { return couples[static_cast<std::size_t>(q) - 1]; }
  // The first couple, in table order, that holds conductor i; 0 when none does.
  int couple_of(int i) const;

  bool operator==(const potential_drop_table&) const = default;
};

}  // namespace derivados

// Amplitude (V/m) and frequency (Hz) of the sine or cosine drop of each couple, by couple
// number, for the domain couples and the line couples.
namespace wave {
inline constexpr std::size_t capacity = 50;
struct tables {
  std::array<double, capacity> amp_vol{}, freq_vol{}, amp_sur{}, freq_sur{};
  bool operator==(const tables&) const = default;
};
}  // namespace wave

// Square-wave drops of the couples: amplitude and switching instants per couple.
namespace pwm {
inline constexpr std::size_t vol_capacity = 10;     // domain couples
inline constexpr std::size_t sur_capacity = 50;     // line couples
inline constexpr std::size_t instants_capacity = 1000;
struct tables {
  std::array<double, sur_capacity> amp_pwm_vol{}, amp_pwm_sur{};
  std::array<std::vector<double>, vol_capacity> tk_vol;  // the instants (s) of each domain couple
  std::array<std::vector<double>, sur_capacity> tk_sur;  // the instants (s) of each line couple
  int nsaltos_vol(int k) const { return static_cast<int>(tk_vol[static_cast<std::size_t>(k) - 1].size()); }
  int nsaltos_sur(int k) const { return static_cast<int>(tk_sur[static_cast<std::size_t>(k) - 1].size()); }
  bool operator==(const tables&) const = default;
};
}  // namespace pwm

namespace tiempo {
// The time interval: npat implicit-Euler steps of deltat from ti to tf.
struct interval {
  double ti = 0.0;  // initial time (s)
  double tf = 0.0;  // final time (s)
  int npat = 0;     // number of steps
  double deltat() const { return (tf - ti) / npat; }
  bool operator==(const interval&) const = default;
};
}  // namespace tiempo

namespace fluxfield_flat_voltage {

// Everything a data reader fills.
struct input_data {
  derivados::bc_block dirichlet_bc;                   // A on lines (Wb/m)
  derivados::bc_block neumann_bc;                     // tangential field on lines
  derivados::source_block sourcevol;                  // current sources on subdomains
  derivados::source_block sourcesur;                  // current sources on lines
  derivados::potential_drop_table potencial_dat_vol;  // domain conductors
  derivados::potential_drop_table potencial_dat_sur;  // line conductors
  wave::tables sine, cosine;                          // sine and cosine drops of couples
  pwm::tables pwm;                                    // square-wave drops of couples
  tiempo::interval time;
  derivados::permeability_table permagrel;            // materials
  nolineal::inputs nl;                                // H-B iteration parameters
  fich_electros::magnetic_files files;                // mesh and field output names
  std::string fichint;                                // base name of the conductor-current files
  electros_2d::magnetic_options opt;                  // quadrature options
  bool operator==(const input_data&) const = default;
};

}  // namespace fluxfield_flat_voltage

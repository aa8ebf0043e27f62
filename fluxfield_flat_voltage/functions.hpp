// The value functions of fluxfield_flat_voltage: every prescribed quantity is evaluated
// through them at a time t. A value is a constant (mode 2) or a named function (mode 1):
// "User_Defined" (zero) everywhere, "sine" and "cosine" for couples, the built-in
// examples "Example_1" and "Example_2" (a 50 Hz, 3000 A pair of conductors numbered 1
// and 2) and "Example_3" (a 1 Hz go/return line current on references 4 and 5, and the
// square-wave drop of the line couples).
#pragma once

#include <string_view>

#include "records.hpp"

namespace fluxfield_flat_voltage {

inline constexpr double pi = 3.141592653589793;
// The magnetic constant: the single-precision value of 1.256637e-6 held in a double.
inline constexpr double mu0 = static_cast<double>(1.256637e-6f);

// Dirichlet value of A (Wb/m) and Neumann value: mode 2 the value, mode 1 "User_Defined" 0.
double h(double t, double x, double y, int ref, int entry, int mode, double value, std::string_view fname);
double g(double t, double x, double y, int ref, int entry, int mode, double value, std::string_view fname);

// Current density of a volume source (A/m^2): kind 1 a density, kind 2 a total current
// spread over `area`, the total area of the entry's subdomains.
double f(double t, double x, double y, int ref, int entry, int kind, int mode, double value,
         std::string_view fname, double area);
// Current density of a line source (A/m): kind 2 spreads a total current over `length`,
// the total length of the entry's lines; "Example_3" (kind 2) is -3000 cos(2 pi t) A on
// reference 4 and +3000 cos(2 pi t) A on reference 5.
double gs(double t, double x, double y, int ref, int entry, int kind, int mode, double value,
          std::string_view fname, double length);

// Conductivity of a conductor (S/m): mode 2 the value, mode 1 zero whatever the name.
double sigma_vol(int i, int mode, double value, std::string_view fname);
double sigma_sur(int i, int mode, double value, std::string_view fname);

// Potential drop of conductor i of its table (V/m). The built-in examples know conductors
// 1 and 2 only: another number writes "error en funciones" and ends the run (status 1).
double pot_vol(double t, int i, int mode, double value, std::string_view fname,
               const derivados::potential_drop_table& table);
double pot_sur(double t, int i, int mode, double value, std::string_view fname,
               const derivados::potential_drop_table& table);

// Potential drop of couple k (V/m): "sine" and "cosine" from the couple's wave tables;
// "User_Defined", "Example_1" and "Example_2" the difference of the drops of its two
// members; for line couples also "Example_3", the square wave of the couple's switching
// table: -U up to the first instant, then +U, -U, ... changing at each instant (a value at
// an instant belongs to the interval that ends there), +U after the last.
double voltaje_vol(double t, int k, int mode, double value, std::string_view fname,
                   const derivados::potential_drop_table& table, const wave::tables& sine,
                   const wave::tables& cosine);
double voltaje_sur(double t, int k, int mode, double value, std::string_view fname,
                   const derivados::potential_drop_table& table, const wave::tables& sine,
                   const wave::tables& cosine, const pwm::tables& pwm);

// The built-in square wave: line couple 1 switches with amplitude 188.49 V/m at 40 fixed
// instants over 20 ms, whatever the data gave for it.
void datapwm(pwm::tables& pwm);

// The square wave of amplitude u switching at the instants tk, at time t.
double square_wave(double t, double u, const std::vector<double>& tk);

// Whether a function of mode 1 knows the name (the data checks use these).
bool known_boundary_function(std::string_view fname);                     // h, g, f
bool known_line_source_function(std::string_view fname, int kind, int ref);  // gs
bool known_drop_function(std::string_view fname);                         // pot_vol, pot_sur
bool known_couple_function(std::string_view fname, bool line);            // voltaje_vol, voltaje_sur

}  // namespace fluxfield_flat_voltage

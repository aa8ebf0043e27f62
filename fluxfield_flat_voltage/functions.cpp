/*
 * Evaluates every prescribed quantity at a time t from a mode and either a value or a function
 * name. Mode 2 returns the value, divided by the area or length when it is a total current. Mode 1
 * dispatches on the trimmed name, and any other mode or unknown name reaches unknown, which ends
 * the run. A couple's drop is either the difference of its two members' drops or is read, by the
 * couple's number, from the sine, cosine and switching tables. The built-in examples take each
 * conductor's conductivity and thickness from its own table entry.
 */
#include "functions.hpp"

#include <cmath>
#include <iostream>

#include "module_convers.hpp"
#include "module_report.hpp"

namespace fluxfield_flat_voltage {
namespace {

using module_convers::trim;

// Every value function ends with this call for a mode or name it does not handle, which is why
// none of them needs a final return.
[[noreturn]] void unknown(std::string_view function, int mode, std::string_view fname) {
  module_report::fail(std::string(function) + ": no value for mode " + module_convers::string_int(mode) +
                      " and function name \"" + std::string(trim(fname)) + "\"");
}

// The drop of conductor i of a built-in example, d the thickness factor (1 for domains).
double example_drop(double t, int i, std::string_view name, double sigma, double d) {
  // Both examples share this amplitude and angular frequency. The derivative of the current is
  // formed analytically, so no time difference is needed.
  constexpr double amplitude = 3000.0, omega = 100.0 * pi;
  double current = 0.0, derivative = 0.0;
  if (name == "Example_1") {
    current = amplitude * std::sin(omega * t);
    derivative = omega * amplitude * std::cos(omega * t);
  } else if (name == "Example_2") {
    current = amplitude * std::cos(omega * t);
    derivative = -omega * amplitude * std::sin(omega * t);
  } else {
    // Only User_Defined can reach this branch, since pot calls here only for names that
    // known_drop_function accepts.
    return 0.0;  // User_Defined
  }
  constexpr double a = 1.75, mur = 5000.0, turns = 1.0, r1 = 1.0, r2 = 1.401;
  const double c1 = 2.0 * a / pi;
  const double c2 = (mur - 1.0) * pi * mu0 / (2.0 * a);
  // u grows with the current, so the logarithm's argument depends on it. At zero current the
  // argument reduces to r2^2 / r1^2 = 1.401^2 = 1.962801.
  const double u = turns * c2 * current / (2.0 * pi);
  // Conductor 1 gets a resistive term against the current plus an inductive term in its
  // derivative. Conductor 2, the only other number pot lets through, gets only a resistive term,
  // of opposite sign and with radius r2.
  if (i == 1)
    return -turns * current / (2.0 * pi * r1 * sigma * d) -
           (0.5 * c2 * c1 * std::log((r2 * r2 + u * u) / (u * u + r1 * r1)) + mu0 * std::log(r2 / r1)) * turns *
               derivative / (2.0 * pi);
  return turns * current / (2.0 * pi * r2 * sigma * d);
}

double pot(double t, int i, int mode, double value, std::string_view fname, double sigma, double d,
           std::string_view function) {
  // A constant drop ignores sigma and d.
  if (mode == 2) return value;
  const std::string_view name = trim(fname);
  if (mode == 1 && known_drop_function(name)) {
    // The built-in examples describe exactly two conductors, so any other number stops the run
    // here.
    if (i != 1 && i != 2) {
      std::cout << "error en funciones" << std::endl;
      module_report::halt();
    }
    return example_drop(t, i, name, sigma, d);
  }
  unknown(function, mode, fname);
}

double conductor_sigma_vol(const derivados::potential_drop_table& table, int i) {
  const auto& c = table.at(i);
  return sigma_vol(i, c.sigma_modo, c.sigma_valor, c.sigma_fname);
}
double conductor_sigma_sur(const derivados::potential_drop_table& table, int i) {
  const auto& c = table.at(i);
  return sigma_sur(i, c.sigma_modo, c.sigma_valor, c.sigma_fname);
}

// The couple functions common to both tables; `member_drop` gives a member's drop.
template <class Drop>
double couple_drop(double t, int k, int mode, double value, std::string_view fname,
                   const derivados::potential_drop_table& table, double sine_amp, double sine_freq, double cos_amp,
                   double cos_freq, Drop&& member_drop, std::string_view function) {
  if (mode == 2) return value;
  const std::string_view name = trim(fname);
  if (mode == 1) {
    // sine and cosine use the couple's own amplitude and frequency, which the callers pass as zero
    // when the couple lies beyond the wave tables.
    if (name == "sine") return sine_amp * std::sin(2.0 * pi * sine_freq * t);
    if (name == "cosine") return cos_amp * std::cos(2.0 * pi * cos_freq * t);
    // Each member is evaluated with the couple's own mode, value and name. So Example_1 on a
    // couple of conductors 1 and 2 gives pot(1) - pot(2), and User_Defined gives 0 - 0.
    if (known_drop_function(name)) {
      const auto& q = table.couple_at(k);
      return member_drop(q.first) - member_drop(q.second);
    }
  }
  unknown(function, mode, fname);
}

// Couples count from 1. k = 0 wraps to the largest size_t, which every capacity test then rejects.
constexpr std::size_t wave_index(int k) { return static_cast<std::size_t>(k) - 1; }

}  // namespace

// Position, time, reference and entry are ignored: only the mode and the name decide the result.
double h(double, double, double, int, int, int mode, double value, std::string_view fname) {
  if (mode == 2) return value;
  if (mode == 1 && known_boundary_function(trim(fname))) return 0.0;
  unknown("h", mode, fname);
}

double g(double, double, double, int, int, int mode, double value, std::string_view fname) {
  if (mode == 2) return value;
  if (mode == 1 && known_boundary_function(trim(fname))) return 0.0;
  unknown("g", mode, fname);
}

double f(double, double, double, int, int, int kind, int mode, double value, std::string_view fname, double area) {
  // Kind 1 is already a density. A total current is spread evenly, so 6 A over 2 m^2 gives 3
  // A/m^2.
  if (mode == 2) return kind == 1 ? value : value / area;
  if (mode == 1 && known_boundary_function(trim(fname))) return 0.0;
  unknown("f", mode, fname);
}

double gs(double t, double, double, int ref, int, int kind, int mode, double value, std::string_view fname,
          double length) {
  if (mode == 2) return kind == 1 ? value : value / length;
  const std::string_view name = trim(fname);
  // Tested before known_line_source_function so that User_Defined is zero for every kind and
  // reference.
  if (mode == 1 && name == "User_Defined") return 0.0;
  if (mode == 1 && known_line_source_function(name, kind, ref)) {
    const double current = 3000.0 * std::cos(2.0 * pi * t);
    // Only references 4 and 5 pass for Example_3. Reference 4 carries the current reversed, so the
    // two lines form a go and return.
    return (ref == 4 ? -current : current) / length;
  }
  unknown("gs", mode, fname);
}

double sigma_vol(int, int mode, double value, std::string_view fname) {
  if (mode == 2) return value;
  if (mode == 1) return 0.0;
  unknown("sigma_vol", mode, fname);
}

double sigma_sur(int, int mode, double value, std::string_view fname) {
  if (mode == 2) return value;
  if (mode == 1) return 0.0;
  unknown("sigma_sur", mode, fname);
}

double pot_vol(double t, int i, int mode, double value, std::string_view fname,
               const derivados::potential_drop_table& table) {
  // A conductor number outside the table gets sigma 0 instead of a table lookup. Domain conductors
  // take thickness factor 1.
  const double sigma = (i >= 1 && i <= table.numero()) ? conductor_sigma_vol(table, i) : 0.0;
  return pot(t, i, mode, value, fname, sigma, 1.0, "pot_vol");
}

double pot_sur(double t, int i, int mode, double value, std::string_view fname,
               const derivados::potential_drop_table& table) {
  // Line conductors also pass their thickness as d, which the examples multiply with sigma in the
  // resistive term.
  const bool known = i >= 1 && i <= table.numero();
  const double sigma = known ? conductor_sigma_sur(table, i) : 0.0;
  const double d = known ? table.at(i).thickness : 0.0;
  return pot(t, i, mode, value, fname, sigma, d, "pot_sur");
}

double voltaje_vol(double t, int k, int mode, double value, std::string_view fname,
                   const derivados::potential_drop_table& table, const wave::tables& sine,
                   const wave::tables& cosine) {
  const std::size_t w = wave_index(k);
  // in_wave guards the fixed-size wave arrays. Outside them, zero amplitudes and frequencies are
  // passed.
  const bool in_wave = w < wave::capacity;
  return couple_drop(
      t, k, mode, value, fname, table, in_wave ? sine.amp_vol[w] : 0.0, in_wave ? sine.freq_vol[w] : 0.0,
      in_wave ? cosine.amp_vol[w] : 0.0, in_wave ? cosine.freq_vol[w] : 0.0,
      [&](int i) { return pot_vol(t, i, mode, value, fname, table); }, "voltaje_vol");
}

double voltaje_sur(double t, int k, int mode, double value, std::string_view fname,
                   const derivados::potential_drop_table& table, const wave::tables& sine,
                   const wave::tables& cosine, const pwm::tables& pwm) {
  const std::size_t w = wave_index(k);
  // Example_3 is resolved here, before couple_drop, which does not know that name. The couple's
  // number selects its switching table.
  if (mode == 1 && trim(fname) == "Example_3") {
    if (w >= pwm::sur_capacity) unknown("voltaje_sur", mode, fname);
    return square_wave(t, pwm.amp_pwm_sur[w], pwm.tk_sur[w]);
  }
  const bool in_wave = w < wave::capacity;
  return couple_drop(
      t, k, mode, value, fname, table, in_wave ? sine.amp_sur[w] : 0.0, in_wave ? sine.freq_sur[w] : 0.0,
      in_wave ? cosine.amp_sur[w] : 0.0, in_wave ? cosine.freq_sur[w] : 0.0,
      [&](int i) { return pot_sur(t, i, mode, value, fname, table); }, "voltaje_sur");
}

double square_wave(double t, double u, const std::vector<double>& tk) {
  const std::size_t n = tk.size();
  // Worked case with tk = {1, 2, 3} and u = 5: t = 1 gives -5, t = 1.5 gives +5 (j = 1), t = 3
  // gives -5 (j = 2), and t = 4 gives +5 past the last instant.
  if (n == 0 || t <= tk[0]) return -u;
  for (std::size_t j = 1; j < n; ++j)
    if (tk[j - 1] < t && t <= tk[j]) return j % 2 == 1 ? u : -u;
  return u;
}

void datapwm(pwm::tables& pwm) {
  // Each instant is the single-precision value of the decimal, widened.
  static constexpr float instants[40] = {
      0.00046470907f, 0.0010844612f, 0.0013949829f, 0.0021577224f, 0.0023337514f, 0.0032125674f, 0.0032864003f,
      0.004243963f,   0.0042577838f, 0.00525f,      0.0052517755f, 0.0062325215f, 0.006270624f,  0.0071939793f,
      0.007314157f,   0.008139039f,  0.008379054f,  0.009072867f,  0.009458606f,  0.010001f,     0.010543394f,
      0.010929133f,   0.011622946f,  0.011862961f,  0.012687842f,  0.012808021f,  0.013731375f,  0.013769479f,
      0.01475f,       0.014751766f,  0.015744217f,  0.015758038f,  0.0167156f,    0.016789433f,  0.01766825f,
      0.017844278f,   0.018607017f,  0.018917538f,  0.01953729f,   0.020001f};
  pwm.amp_pwm_sur[0] = 188.49;
  // Only couple 1 gets a switching table. Each float instant is widened to double as it is copied.
  pwm.tk_sur[0].assign(std::begin(instants), std::end(instants));
}

bool known_boundary_function(std::string_view fname) { return trim(fname) == "User_Defined"; }

bool known_line_source_function(std::string_view fname, int kind, int ref) {
  const std::string_view name = trim(fname);
  return name == "User_Defined" || (name == "Example_3" && kind == 2 && (ref == 4 || ref == 5));
}

bool known_drop_function(std::string_view fname) {
  const std::string_view name = trim(fname);
  return name == "User_Defined" || name == "Example_1" || name == "Example_2";
}

bool known_couple_function(std::string_view fname, bool line) {
  const std::string_view name = trim(fname);
  return name == "sine" || name == "cosine" || known_drop_function(name) || (line && name == "Example_3");
}

}  // namespace fluxfield_flat_voltage

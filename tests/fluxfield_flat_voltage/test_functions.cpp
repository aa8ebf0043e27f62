// The value functions: constants, the built-in examples and the square wave.
#include <gtest/gtest.h>

#include <cmath>

#include "functions.hpp"
#include "test_support.hpp"

namespace ffv = fluxfield_flat_voltage;

namespace {

// Three conductors of one conductivity and thickness 0.5; couples 1 and 2 join conductors 1 and 2
// in both orders, couple 3 joins 3 and 1, all with Example_1.
derivados::potential_drop_table two_conductors(double sigma) {
  derivados::potential_drop_table t;
  t.conductors.resize(3);
  for (auto& c : t.conductors) {
    c.sigma_modo = 2;
    c.sigma_valor = sigma;
    c.thickness = 0.5;
  }
  t.couples = {{1, 2, 1, 0.0, "Example_1"}, {2, 1, 1, 0.0, "Example_1"}, {3, 1, 1, 0.0, "Example_1"}};
  return t;
}

}  // namespace

TEST(VoltageFunctions, ConstantsAndTotalCurrentsSpreadOverTheirEntry) {
  EXPECT_EQ(ffv::h(0, 1, 2, 3, 1, 2, 0.25, ""), 0.25);
  EXPECT_EQ(ffv::g(0, 1, 2, 3, 1, 1, 7.0, "User_Defined"), 0.0);
  EXPECT_EQ(ffv::f(0, 0, 0, 1, 1, 1, 2, 10.0, "", 4.0), 10.0);
  // Only the sixth argument differs from the call above: 1 returns the value, 2 divides it by the
  // last argument, 10 / 4 = 2.5; gs does the same, 10 / 5 = 2.
  EXPECT_EQ(ffv::f(0, 0, 0, 1, 1, 2, 2, 10.0, "", 4.0), 2.5);
  EXPECT_EQ(ffv::gs(0, 0, 0, 1, 1, 2, 2, 10.0, "", 5.0), 2.0);
  EXPECT_EQ(ffv::sigma_sur(1, 1, 5e7, "copper"), 0.0);
  EXPECT_EQ(ffv::sigma_vol(1, 2, 5e7, ""), 5e7);
}

TEST(VoltageFunctions, LineCurrentExampleIsAGoReturnPair) {
  // Conductors 4 and 5 carry opposite values of 1500 at t = 0, and both pass through zero at t =
  // 0.25.
  EXPECT_DOUBLE_EQ(ffv::gs(0.0, 0, 0, 4, 1, 2, 1, 0, "Example_3", 2.0), -1500.0);
  EXPECT_DOUBLE_EQ(ffv::gs(0.0, 0, 0, 5, 1, 2, 1, 0, "Example_3", 2.0), 1500.0);
  EXPECT_NEAR(ffv::gs(0.25, 0, 0, 5, 1, 2, 1, 0, "Example_3", 2.0), 0.0, 1e-9);
}

TEST(VoltageFunctions, CoupleDropOfExamplesIsTheDifferenceOfItsMembers) {
  const auto t = two_conductors(5.8e7);
  wave::tables none;
  const double t0 = 0.003;
  const double v12 = ffv::voltaje_vol(t0, 1, 1, 0, "Example_1", t, none, none);
  EXPECT_DOUBLE_EQ(v12, ffv::pot_vol(t0, 1, 1, 0, "Example_1", t) - ffv::pot_vol(t0, 2, 1, 0, "Example_1", t));
  // Couple 2 lists the same members reversed, so its drop is the negative of couple 1's.
  EXPECT_DOUBLE_EQ(ffv::voltaje_vol(t0, 2, 1, 0, "Example_1", t, none, none), -v12);
  EXPECT_EQ(ffv::voltaje_vol(t0, 1, 1, 0, "User_Defined", t, none, none), 0.0);
  // Conductor 2 of Example_2: N I / (2π r2 σ d) with I = 3000 cos(100π t).
  EXPECT_DOUBLE_EQ(ffv::pot_sur(0.0, 2, 1, 0, "Example_2", t), 3000.0 / (2 * ffv::pi * 1.401 * 5.8e7 * 0.5));
  // A couple whose members are not conductors 1 and 2.
  const auto r = test_support::run_inline([&] { ffv::voltaje_vol(t0, 3, 1, 0, "Example_1", t, none, none); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "error en funciones\n");
}

TEST(VoltageFunctions, SineAndCosineCouples) {
  derivados::potential_drop_table t;
  wave::tables sine, cosine;
  sine.amp_vol[1] = 2.0;
  sine.freq_vol[1] = 50.0;
  cosine.amp_sur[0] = 3.0;
  cosine.freq_sur[0] = 10.0;
  pwm::tables pwm;
  // 2 sin(2π·50·0.005) = 2 sin(π/2) = 2 for couple 2 (slot 1), and 3 cos(2π·10·0.05) = 3 cos π =
  // -3 for couple 1 (slot 0).
  EXPECT_NEAR(ffv::voltaje_vol(0.005, 2, 1, 0, "sine", t, sine, cosine), 2.0, 1e-12);
  EXPECT_NEAR(ffv::voltaje_sur(0.05, 1, 1, 0, "cosine", t, sine, cosine, pwm), -3.0, 1e-12);
  // With 2 in place of 1 and no function name, the constant 1.5 comes back unchanged.
  EXPECT_EQ(ffv::voltaje_sur(0.05, 1, 2, 1.5, "", t, sine, cosine, pwm), 1.5);
}

TEST(VoltageFunctions, BuiltInSquareWaveSwitchesAtItsInstants) {
  derivados::potential_drop_table t;
  wave::tables none;
  pwm::tables pwm;
  pwm.tk_sur[0] = {1.0, 2.0, 3.0, 4.0, 5.0};  // replaced by the built-in table
  pwm.amp_pwm_sur[0] = 1.0;
  // datapwm overwrites the five instants given here with its built-in 40, as the count check
  // confirms.
  ffv::datapwm(pwm);
  ASSERT_EQ(pwm.nsaltos_sur(1), 40);
  const auto v = [&](double time) { return ffv::voltaje_sur(time, 1, 1, 0, "Example_3", t, none, none, pwm); };
  const double tau1 = static_cast<double>(0.00046470907f);
  const double tau2 = static_cast<double>(0.0010844612f);
  const struct {
    double time, value;
  } cases[] = {{0.0, -188.49},  {tau1, -188.49},    {std::nextafter(tau1, 1.0), 188.49}, {0.0005, 188.49},
               {tau2, 188.49},  {0.0012, -188.49},  {0.0194, -188.49},     {0.02, 188.49},                     {0.025, 188.49}};
  for (const auto& c : cases) EXPECT_EQ(v(c.time), c.value) << "t = " << c.time;
}

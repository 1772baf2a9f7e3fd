/*
 * Checks the easing curves against closed forms written out here. Each type code in cases() is
 * paired with an expected function, and the tests sample it at fixed progress points, at the end
 * points and outside [0, 1]. Further tests cover the elastic, back and bounce parameters (period,
 * amplitude, overshoot), and which of them a copy or an assignment carries over. They also cover
 * how switching types keeps those parameters, and a custom function.
 */
#include "ui/animation/ZuEasingCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using Curve = std::function<double(double)>;

// The quad curves written out independently of the toolkit's formulas.
double outQuad(double t) {
    // Eases out: at t = 0.5 it gives 1 - 0.25 = 0.75. It is also reused as the first half of
    // OutInQuad.
    return 1 - (1 - t) * (1 - t);
}

// One row of the table: name labels failure messages, type is the code handed to the ZuEasingCurve
// constructor, and expected gives the value the curve must return at a progress t.
struct Case {
    const char* name;
    int type;
    Curve expected;
};

std::vector<Case> cases() {
    // Shared by every non-quad row below, since those rows all expect the identity.
    const Curve linear = [](double t) { return t; };
    // The in-out and out-in rows switch halves at t = 0.5; for example OutInQuad at 0.25 is 0.5 *
    // outQuad(0.5) = 0.375, and at 0.75 it is 0.5 + 0.5 * 0.25 = 0.625.
    return {
        {"Linear", ZuEasingCurve::EaseLinear, linear},
        {"InQuad", ZuEasingCurve::EaseInQuad, [](double t) { return t * t; }},
        {"OutQuad", ZuEasingCurve::EaseOutQuad, outQuad},
        {"InOutQuad", ZuEasingCurve::EaseInOutQuad,
         [](double t) { return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }},
        {"OutInQuad", ZuEasingCurve::EaseOutInQuad,
         [](double t) { return t < 0.5 ? 0.5 * outQuad(2 * t) : 0.5 + 0.5 * (2 * t - 1) * (2 * t - 1); }},
        // The elastic, back and bounce families run linearly.
        {"InElastic", ZuEasingCurve::EaseInElastic, linear},
        {"OutElastic", ZuEasingCurve::EaseOutElastic, linear},
        {"InOutElastic", ZuEasingCurve::EaseInOutElastic, linear},
        {"OutInElastic", ZuEasingCurve::EaseOutInElastic, linear},
        {"InBack", ZuEasingCurve::EaseInBack, linear},
        {"OutBack", ZuEasingCurve::EaseOutBack, linear},
        {"InOutBack", ZuEasingCurve::EaseInOutBack, linear},
        {"OutInBack", ZuEasingCurve::EaseOutInBack, linear},
        {"InBounce", ZuEasingCurve::EaseInBounce, linear},
        {"OutBounce", ZuEasingCurve::EaseOutBounce, linear},
        {"InOutBounce", ZuEasingCurve::EaseInOutBounce, linear},
        {"OutInBounce", ZuEasingCurve::EaseOutInBounce, linear},
    };
}

// Sample points stay strictly inside (0, 1) because the end points are tested on their own. They
// include 0.5 and points either side of it, so both halves of the in-out and out-in forms are
// reached.
const double kPoints[] = {0.05, 0.1, 0.25, 0.3, 0.45, 0.5, 0.55, 0.7, 0.75, 0.9, 0.95};

} // namespace

// Also checks that type() returns the code the curve was built with; the 1e-12 tolerance allows
// only rounding differences from the closed forms.
TEST(ZuEasingCurve, EveryCurveMatchesItsClosedForm) {
    for (const Case& c : cases()) {
        ZuEasingCurve curve(c.type);
        EXPECT_EQ(curve.type(), c.type) << c.name;
        for (double t : kPoints)
            EXPECT_NEAR(curve.valueForProgress(t), c.expected(t), 1e-12) << c.name << " at " << t;
    }
}

// Uses exact equality: 0 and 1 must come out exactly, and progress below 0 or above 1 is clamped
// to those end points before any curve is applied.
TEST(ZuEasingCurve, EndPointsAreExactAndProgressIsClamped) {
    for (const Case& c : cases()) {
        ZuEasingCurve curve(c.type);
        EXPECT_EQ(curve.valueForProgress(0.0), 0.0) << c.name;
        EXPECT_EQ(curve.valueForProgress(1.0), 1.0) << c.name;
        EXPECT_EQ(curve.valueForProgress(-0.5), 0.0) << c.name;
        EXPECT_EQ(curve.valueForProgress(2.0), 1.0) << c.name;
    }
}

// Worked values: InOutQuad at 0.25 is 2 * 0.0625 = 0.125 and at 0.75 is 1 - 2 * 0.0625 = 0.875.
// The OutInQuad values 0.375 and 0.625 follow the same split at 0.5.
TEST(ZuEasingCurve, KnownValues) {
    ZuEasingCurve inOut(ZuEasingCurve::EaseInOutQuad), outIn(ZuEasingCurve::EaseOutInQuad);
    EXPECT_DOUBLE_EQ(inOut.valueForProgress(0.25), 0.125);
    EXPECT_DOUBLE_EQ(inOut.valueForProgress(0.5), 0.5);
    EXPECT_DOUBLE_EQ(inOut.valueForProgress(0.75), 0.875);
    EXPECT_DOUBLE_EQ(outIn.valueForProgress(0.25), 0.375);
    EXPECT_DOUBLE_EQ(outIn.valueForProgress(0.75), 0.625);
}

TEST(ZuEasingCurve, FamilyParametersAreKeptAndTheCurveStaysALine) {
    ZuEasingCurve elastic(ZuEasingCurve::EaseInElastic);
    EXPECT_DOUBLE_EQ(elastic.period(), 0.3);
    EXPECT_DOUBLE_EQ(elastic.amplitude(), 1.0);
    elastic.setAmplitude(2.0);
    elastic.setPeriod(0.45);
    EXPECT_DOUBLE_EQ(elastic.amplitude(), 2.0);
    EXPECT_DOUBLE_EQ(elastic.period(), 0.45);
    ZuEasingCurve back(ZuEasingCurve::EaseOutBack);
    EXPECT_DOUBLE_EQ(back.overshoot(), 1.70158);
    back.setOvershoot(3.0);
    EXPECT_DOUBLE_EQ(back.overshoot(), 3.0);
    ZuEasingCurve bounce(ZuEasingCurve::EaseOutBounce);
    bounce.setAmplitude(0.5);
    for (double t : kPoints) {
        EXPECT_DOUBLE_EQ(elastic.valueForProgress(t), t) << t;
        EXPECT_DOUBLE_EQ(back.valueForProgress(t), t) << t;
        EXPECT_DOUBLE_EQ(bounce.valueForProgress(t), t) << t;
    }
}

// A copy takes only its own family's parameters. An elastic copy keeps period and amplitude but
// shows the default overshoot, while a back curve assigned over a default one keeps its overshoot
// and reads amplitude 1.0.
TEST(ZuEasingCurve, CopiesKeepTheirFamilysParameters) {
    ZuEasingCurve elastic(ZuEasingCurve::EaseOutElastic);
    elastic.setPeriod(0.5);
    elastic.setAmplitude(1.5);
    elastic.setOvershoot(9.0); // not an elastic parameter: not copied
    ZuEasingCurve copy(elastic);
    EXPECT_DOUBLE_EQ(copy.period(), 0.5);
    EXPECT_DOUBLE_EQ(copy.amplitude(), 1.5);
    EXPECT_DOUBLE_EQ(copy.overshoot(), 1.70158);
    EXPECT_DOUBLE_EQ(copy.valueForProgress(0.3), 0.3);
    // Changing the source after copying must leave the copy's period at 0.5.
    elastic.setPeriod(0.2);
    EXPECT_DOUBLE_EQ(copy.period(), 0.5) << "the copy owns its parameters";

    ZuEasingCurve back(ZuEasingCurve::EaseInBack);
    back.setOvershoot(2.5);
    back.setAmplitude(4.0);
    ZuEasingCurve assigned;
    assigned = back;
    EXPECT_EQ(assigned.type(), ZuEasingCurve::EaseInBack);
    EXPECT_DOUBLE_EQ(assigned.overshoot(), 2.5);
    EXPECT_DOUBLE_EQ(assigned.amplitude(), 1.0);
    EXPECT_DOUBLE_EQ(assigned.valueForProgress(0.4), 0.4);
}

TEST(ZuEasingCurve, AfterAFamilyTypeAQuadTypeRunsLinearlyAndKeepsTheParameters) {
    ZuEasingCurve curve(ZuEasingCurve::EaseInBack);
    curve.setOvershoot(2.0);
    curve.setType(ZuEasingCurve::EaseOutBack);
    EXPECT_DOUBLE_EQ(curve.overshoot(), 2.0) << "the overshoot stays";
    EXPECT_DOUBLE_EQ(curve.valueForProgress(0.4), 0.4);
    for (int quad : {ZuEasingCurve::EaseInQuad, ZuEasingCurve::EaseOutQuad, ZuEasingCurve::EaseInOutQuad,
                     ZuEasingCurve::EaseOutInQuad}) {
        curve.setType(quad);
        EXPECT_DOUBLE_EQ(curve.valueForProgress(0.25), 0.25) << quad;
        EXPECT_DOUBLE_EQ(curve.overshoot(), 2.0) << quad;
    }
    ZuEasingCurve fresh(ZuEasingCurve::EaseInQuad);
    EXPECT_DOUBLE_EQ(fresh.valueForProgress(0.5), 0.25) << "without a family before it, the quad curve";

    // Codes without a curve of their own run linearly.
    for (int type : {5, 17, 28, 41, 44, 60}) {
        ZuEasingCurve other(type);
        EXPECT_DOUBLE_EQ(other.valueForProgress(0.3), 0.3) << type;
    }
}

TEST(ZuEasingCurve, CustomFunction) {
    ZuEasingCurve curve(ZuEasingCurve::EaseInQuad);
    curve.setCustomType([](double t) { return std::sqrt(t); });
    EXPECT_EQ(curve.type(), ZuEasingCurve::EaseCustom);
    EXPECT_DOUBLE_EQ(curve.valueForProgress(0.25), 0.5);
    EXPECT_DOUBLE_EQ(curve.valueForProgress(4.0), 1.0) << "clamped before the function";
    // Setting a parameter afterwards must leave the custom function in place.
    curve.setAmplitude(3.0);
    EXPECT_DOUBLE_EQ(curve.valueForProgress(0.25), 0.5) << "a parameter keeps the custom function";
}

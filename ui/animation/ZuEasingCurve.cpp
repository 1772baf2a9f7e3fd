/*
 * Maps an animation's linear progress to eased progress. Simple types get a plain function chosen
 * by type code; the elastic, back and bounce types get a heap ZuEasingParameters object holding
 * period, amplitude and overshoot, which evaluates linearly. valueForProgress clamps t and prefers
 * the function, then the parameter object, then identity. Setting a parameter on a simple curve
 * moves its function into a plain parameter object so the same curve keeps being evaluated, and
 * each curve owns its parameter object and deep-copies it when copied.
 */
#include "ui/animation/ZuEasingCurve.h"

namespace {

double easeLinear(double t) {
    return t;
}
double easeInQuad(double t) {
    return t * t;
}
// Equals 2t minus t squared, so 0.5 maps to 0.75.
double easeOutQuad(double t) {
    return -t * (t - 2);
}
// Quadratic in on the first half and out on the second: 0.25 gives 0.125 and 0.75 gives 0.875.
double easeInOutQuad(double t) {
    double a = t * 2;
    if (a < 1)
        return 0.5 * a * a;
    return -0.5 * ((a - 1) * (a - 3) - 1);
}
// Out on the first half, in on the second: 0.25 gives 0.375 and 0.75 gives 0.625.
double easeOutInQuad(double t) {
    double a = t * 2;
    if (t < 0.5)
        return -0.5 * a * (a - 2);
    return 0.5 * (a - 1) * (a - 1) + 0.5;
}

// Any other code, the family and custom codes included, gives nullptr, leaving evaluation to the
// parameter object or to identity.
ZuEasingCurve::Function simpleCurve(int type) {
    switch (type) {
    case ZuEasingCurve::EaseLinear:
        return easeLinear;
    case ZuEasingCurve::EaseInQuad:
        return easeInQuad;
    case ZuEasingCurve::EaseOutQuad:
        return easeOutQuad;
    case ZuEasingCurve::EaseInOutQuad:
        return easeInOutQuad;
    case ZuEasingCurve::EaseOutInQuad:
        return easeOutInQuad;
    default:
        return nullptr;
    }
}

} // namespace

double ZuEasingParameters::value(double t) const {
    // The families carry their parameters but run linearly; a plain object
    // made by a parameter setter evaluates the curve it was made for.
    return m_plainCurve ? m_plainCurve(t) : t;
}

// Fields the family does not use keep their defaults in the copy.
ZuEasingParameters* ZuEasingParameters::clone() const {
    auto* copy = new ZuEasingParameters(m_family, m_subKind, m_plainCurve);
    switch (m_family) {
    case Elastic:
        copy->period = period;
        copy->amplitude = amplitude;
        break;
    case Back:
        copy->overshoot = overshoot;
        break;
    case Bounce:
        copy->amplitude = amplitude;
        break;
    case None:
        copy->period = period;
        copy->amplitude = amplitude;
        copy->overshoot = overshoot;
        break;
    }
    return copy;
}

// Starting at -1 stops setType from returning early, so even EaseLinear gets its function.
ZuEasingCurve::ZuEasingCurve(int type) : m_type(-1) {
    setType(type);
}

ZuEasingCurve::ZuEasingCurve(const ZuEasingCurve& other)
    : m_type(other.m_type), m_function(other.m_function),
      m_parameters(other.m_parameters ? other.m_parameters->clone() : nullptr) {}

ZuEasingCurve& ZuEasingCurve::operator=(const ZuEasingCurve& other) {
    if (this == &other)
        return *this;
    // Cloning before deleting leaves this curve as it was if the clone fails.
    ZuEasingParameters* copy = other.m_parameters ? other.m_parameters->clone() : nullptr;
    delete m_parameters;
    m_parameters = copy;
    m_type = other.m_type;
    m_function = other.m_function;
    return *this;
}

ZuEasingCurve::~ZuEasingCurve() {
    delete m_parameters;
}

void ZuEasingCurve::setType(int type) {
    if (type == m_type)
        return;
    // -1 stands for no old parameter object; otherwise its three values are kept for the new type.
    double amplitude = -1, period = -1, overshoot = -1;
    if (m_parameters) {
        amplitude = m_parameters->amplitude;
        period = m_parameters->period;
        overshoot = m_parameters->overshoot;
        delete m_parameters;
        m_parameters = nullptr;
    }
    bool family = type >= EaseInElastic && type <= EaseOutInBounce;
    if (family || amplitude != -1 || period != -1 || overshoot != -1) {
        if (family) {
            // Four type codes per family, from 29: EaseOutBack (34) gives 5 / 4 = 1 past Elastic,
            // so Back, and 5 % 4 = 1, so Out.
            auto kind = static_cast<ZuEasingParameters::Family>(ZuEasingParameters::Elastic +
                                                                (type - EaseInElastic) / 4);
            m_parameters = new ZuEasingParameters(kind, (type - EaseInElastic) % 4);
        } else {
            // Parameters carried over from an earlier family curve: a plain
            // object with them, and no curve of its own (the curve runs linearly).
            m_parameters = new ZuEasingParameters(ZuEasingParameters::None, 0);
        }
        if (amplitude != -1)
            m_parameters->amplitude = amplitude;
        if (period != -1)
            m_parameters->period = period;
        if (overshoot != -1)
            m_parameters->overshoot = overshoot;
        // With no function, valueForProgress falls through to the parameter object.
        m_function = nullptr;
    } else if (type != EaseCustom) {
        // Reached only for a simple type with nothing carried over; EaseCustom skips it and keeps
        // its current function.
        m_function = simpleCurve(type);
    }
    m_type = type;
}

void ZuEasingCurve::setCustomType(Function function) {
    // setType runs first, since it can clear m_function when parameters are carried; assigning
    // afterwards makes the given function the one evaluated.
    setType(EaseCustom);
    m_function = function;
}

ZuEasingParameters* ZuEasingCurve::ensureParameters() {
    if (!m_parameters) {
        // The curve's function moves into the new object, so evaluation continues through the
        // parameters with the same curve.
        m_parameters = new ZuEasingParameters(ZuEasingParameters::None, 0, m_function);
        m_function = nullptr;
    }
    return m_parameters;
}

// Without a parameter object the default values are reported.
double ZuEasingCurve::amplitude() const {
    return m_parameters ? m_parameters->amplitude : ZuEasingParameters::kDefaultAmplitude;
}
void ZuEasingCurve::setAmplitude(double amplitude) {
    ensureParameters()->amplitude = amplitude;
}
double ZuEasingCurve::period() const {
    return m_parameters ? m_parameters->period : ZuEasingParameters::kDefaultPeriod;
}
void ZuEasingCurve::setPeriod(double period) {
    ensureParameters()->period = period;
}
double ZuEasingCurve::overshoot() const {
    return m_parameters ? m_parameters->overshoot : ZuEasingParameters::kDefaultOvershoot;
}
void ZuEasingCurve::setOvershoot(double overshoot) {
    ensureParameters()->overshoot = overshoot;
}

double ZuEasingCurve::valueForProgress(double t) const {
    // -0.2 reads as 0 and 1.3 as 1, so no curve is evaluated outside 0 to 1.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    if (m_function)
        return m_function(t);
    if (m_parameters)
        return m_parameters->value(t);
    return t;
}

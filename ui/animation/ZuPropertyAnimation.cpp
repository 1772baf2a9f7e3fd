/*
 * Drives one named property of a graphics item from an animation. The item comes in through the
 * variant animation's attach hooks and is held by weak reference. Every value the animation
 * produces is written to the item by name. The free functions build, configure and start such an
 * animation, which deletes itself when it stops.
 */
#include "ui/animation/ZuPropertyAnimation.h"

#include "ui/animation/ZuItemAnimations.h"
#include "ui/scene/ZuGraphicsItem.h"

ZU_DEFINE_CLASS(ZuPropertyAnimation, ZuVariantAnimation, ZU_TAG('P', 'P', 'A', 'N'))

void ZuPropertyAnimation::setTargetItem(ZuGraphicsItem* item) {
    attachToItem(item);
}

ZuGraphicsItem* ZuPropertyAnimation::targetItem() const {
    return static_cast<ZuGraphicsItem*>(m_target.get());
}

void ZuPropertyAnimation::updateCurrentValue(const ZuVariant& value) {
    // A stopped animation writes too: setting the end value applies the
    // start value at once.
    if (ZuGraphicsItem* target = targetItem())
        target->setProperty(m_propertyName.c_str(), value);
}

void ZuPropertyAnimation::itemAttached(ZuGraphicsItem* item) {
    ZuVariantAnimation::itemAttached(item);
    m_target = item;
}

void ZuPropertyAnimation::itemDetached(ZuGraphicsItem* item) {
    // Detaching some other item leaves the target as it is.
    if (targetItem() == item)
        m_target.reset();
}

ZuPropertyAnimation* zuAnimateProperty(ZuGraphicsItem* item, const char* property, const ZuVariant& from,
                                       const ZuVariant& to, int durationMs, ZuEasingCurve curve) {
    if (!item)
        return nullptr;
    auto* animation = new ZuPropertyAnimation;
    if (!animation)
        return nullptr;
    // The target and property name are set before the values because setting the end value already
    // writes the start value to the target.
    animation->setTargetItem(item);
    animation->setPropertyName(property);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setEasingCurve(curve);
    animation->setDuration(durationMs);
    animation->start(ZuAbstractAnimation::DeleteWhenStopped);
    return animation;
}

ZuPropertyAnimation* fadeOpacity(ZuGraphicsItem* item, double from, double to, int durationMs) {
    if (!item)
        return nullptr;
    // The item's earlier animations are stopped first, so only this fade writes its opacity.
    ZuItemAnimations::stopAndDetachAll(item);
    return zuAnimateProperty(item, "opacity", ZuVariant(from), ZuVariant(to), durationMs,
                             ZuEasingCurve(ZuEasingCurve::EaseInOutQuad));
}

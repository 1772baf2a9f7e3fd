/*
 * Bridges the scene to MSAA. zuAccessibleFor wraps an item in a fresh accessible object, and
 * zuAccessibleResult answers a WM_GETOBJECT request by handing the object of the scene's frame
 * window to LresultFromObject, which is loaded from oleacc.dll on first use.
 */
#include "ui/window/ZuAccessible.h"

#include "base/SystemLibrary.h"
#include "ui/core/ZuDebugOutput.h"
#include "ui/scene/ZuGraphicsScene.h"
#include "ui/scene/ZuGraphicsView.h"
#include "ui/window/ZuAccessibleTextItem.h"
#include "ui/window/ZuAccessibleTree.h"
#include "ui/window/ZuAccessibleWidget.h"

#include <new>

namespace {

using LresultFromObjectFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);

// Loaded once; a missing DLL or entry point leaves WM_GETOBJECT to the default procedure.
LresultFromObjectFn lresultFromObject() {
    static bool tried = false;
    static LresultFromObjectFn function = nullptr;
    if (tried)
        return function;
    // Set before loading, so a missing library is tried only once rather than on every request.
    tried = true;
    HMODULE module = quor::loadSystemLibrary(L"oleacc.dll");
    if (module)
        function = reinterpret_cast<LresultFromObjectFn>(
            reinterpret_cast<void*>(GetProcAddress(module, "LresultFromObject")));
    if (!function)
        zuDebugLine(L"ZuWindowAdapter::getObject, LresultFromObject of oleacc.dll is not available");
    return function;
}

} // namespace

ZuAccessibleBase* zuAccessibleFor(ZuGraphicsItem* item) {
    if (!item)
        return nullptr;
    if (ZuAccessibleTree::isExposedItem(item))
        return new (std::nothrow) ZuAccessibleTextItem(item);
    return new (std::nothrow) ZuAccessibleWidget(item);
}

bool zuAccessibleResult(ZuGraphicsView* view, WPARAM wParam, LRESULT& result) {
    ZuGraphicsScene* scene = view ? view->scene() : nullptr;
    ZuGraphicsItem* frame = scene ? scene->specialItem(ZuGraphicsScene::FrameWindowSlot) : nullptr;
    if (!frame)
        return false;
    LresultFromObjectFn function = lresultFromObject();
    if (!function)
        return false;
    ZuAccessibleBase* object = zuAccessibleFor(frame);
    if (!object)
        return false;
    result = function(kZuIidAccessible, wParam, object);
    // LresultFromObject takes its own reference when it succeeds, so this one is dropped in either
    // case.
    object->Release();
    return result > 0;
}

/*
 * Drives the window's accessibility tree through the system oleacc library and checks what
 * screen-reader clients would see: names, roles, states, values, screen locations, hit tests,
 * parents and default actions. Each test builds a frame window with widgets or text items, shows
 * it, pumps messages, and then fetches the client object with AccessibleObjectFromWindow. Children
 * are reached either by enumeration with AccessibleChildren or by 1-based child ids. Every
 * IAccessible obtained is released before the frame is deleted. Deleting an item while its object
 * is still held must make later calls fail with CO_E_OBJNOTCONNECTED.
 */
#include "WindowTestSupport.h"
#include "tests/support/PresentFont.h"

#include "ui/core/ZuEventSignalDispatch.h"
#include "ui/core/ZuSignalReceiver.h"
#include "ui/scene/ZuGraphicsScene.h"
#include "ui/scene/ZuMouseEvents.h"
#include "ui/widgets/ZuCheckBox.h"
#include "ui/widgets/ZuGraphicsPixmapItem.h"
#include "ui/widgets/ZuGraphicsSimpleTextItem.h"
#include "ui/widgets/ZuPushButton.h"
#include "ui/widgets/ZuWidgetEventHandler.h"
#include "ui/window/ZuAccessibleBase.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using AccessibleObjectFromWindowFn = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
using AccessibleChildrenFn = HRESULT(WINAPI*)(IAccessible*, LONG, LONG, VARIANT*, LONG*);

// The fixture constructs a ZuApplication for each test and loads oleacc at run time, resolving its
// two entry points by name.
class AccessibleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // COM is initialised per test and uninitialised in TearDown after the library is freed.
        CoInitialize(nullptr);
        oleacc = LoadLibraryW(L"oleacc.dll");
        ASSERT_TRUE(oleacc);
        fromWindow = reinterpret_cast<AccessibleObjectFromWindowFn>(
            reinterpret_cast<void*>(GetProcAddress(oleacc, "AccessibleObjectFromWindow")));
        children = reinterpret_cast<AccessibleChildrenFn>(
            reinterpret_cast<void*>(GetProcAddress(oleacc, "AccessibleChildren")));
        // A failed assertion in SetUp stops the test before its body runs.
        ASSERT_TRUE(fromWindow && children);
    }
    void TearDown() override {
        FreeLibrary(oleacc);
        CoUninitialize();
    }

    // Asks for the window's client object with the toolkit's IID; the caller owns the returned
    // reference and must Release it, and a failure records an error and returns null.
    IAccessible* windowObject(HWND hwnd) {
        IAccessible* object = nullptr;
        HRESULT hr =
            fromWindow(hwnd, DWORD(OBJID_CLIENT), kZuIidAccessible, reinterpret_cast<void**>(&object));
        EXPECT_EQ(hr, S_OK);
        return object;
    }

    ZuApplication app;
    HMODULE oleacc = nullptr;
    AccessibleObjectFromWindowFn fromWindow = nullptr;
    AccessibleChildrenFn children = nullptr;
};

// A VT_I4 variant holding CHILDID_SELF addresses the object itself rather than one of its
// children.
VARIANT self() {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = CHILDID_SELF;
    return v;
}

std::wstring nameOf(IAccessible* object) {
    BSTR name = nullptr;
    if (object->get_accName(self(), &name) != S_OK || !name)
        return L"<none>";
    std::wstring text(name, SysStringLen(name));
    SysFreeString(name);
    return text;
}

long roleOf(IAccessible* object) {
    VARIANT role;
    VariantInit(&role);
    object->get_accRole(self(), &role);
    // -1 marks a role that did not come back as VT_I4.
    return role.vt == VT_I4 ? role.lVal : -1;
}

long stateOf(IAccessible* object) {
    VARIANT state;
    VariantInit(&state);
    object->get_accState(self(), &state);
    return state.vt == VT_I4 ? state.lVal : -1;
}

// accLocation gives left, top, width and height; these become a RECT, e.g. 228, 188, 80, 24 gives
// {228, 188, 308, 212}.
RECT locationOf(IAccessible* object) {
    long x = 0, y = 0, w = 0, h = 0;
    object->accLocation(&x, &y, &w, &h, self());
    return {x, y, x + w, y + h};
}

// Only dispatch variants yield an object; a child given as a plain VT_I4 id returns null. The
// result carries its own reference, separate from the variant's.
IAccessible* asAccessible(const VARIANT& v) {
    IAccessible* object = nullptr;
    if (v.vt == VT_DISPATCH && v.pdispVal)
        v.pdispVal->QueryInterface(kZuIidAccessible, reinterpret_cast<void**>(&object));
    return object;
}

IAccessible* parentOf(IAccessible* object) {
    IDispatch* parent = nullptr;
    if (object->get_accParent(&parent) != S_OK || !parent)
        return nullptr;
    IAccessible* parentObject = nullptr;
    parent->QueryInterface(kZuIidAccessible, reinterpret_cast<void**>(&parentObject));
    parent->Release();
    return parentObject;
}

// The name of the child that the window's hit test finds at the centre of `r`.
std::wstring nameHitAtCentre(IAccessible* window, const RECT& r) {
    // The centre of {228, 188, 308, 212} is (268, 200).
    VARIANT hit;
    VariantInit(&hit);
    if (window->accHitTest((r.left + r.right) / 2, (r.top + r.bottom) / 2, &hit) != S_OK)
        return L"<no hit>";
    IAccessible* hitObject = asAccessible(hit);
    // Clearing releases the variant's reference after asAccessible has taken its own.
    VariantClear(&hit);
    if (!hitObject)
        return L"<not a child object>";
    std::wstring name = nameOf(hitObject);
    hitObject->Release();
    return name;
}

TEST_F(AccessibleTest, WindowTreeGivesNamesRolesStatesAndScreenLocations) {
    ZuFrameWindow* frame = new ZuFrameWindow();
    frame->setCenterOnShow(false);
    frame->setWindowTitle(L"Gallery");
    frame->setWindowGeometry(200, 150, 300, 200);
    auto* first = new ZuWidgetItem(frame);
    first->setGeometry(20, 30, 80, 24);
    first->setAccessibleName(L"First");
    auto* second = new ZuWidgetItem(frame);
    second->setGeometry(120, 30, 80, 24);
    second->setEnabled(false);
    auto* hidden = new ZuWidgetItem(frame);
    hidden->setGeometry(20, 100, 80, 24);
    hidden->setVisible(false);
    frame->showWindow(SW_SHOWNOACTIVATE);
    pumpMessages();
    HWND hwnd = frame->nativeHandle();
    ASSERT_TRUE(hwnd);

    IAccessible* window = windowObject(hwnd);
    ASSERT_TRUE(window);
    EXPECT_EQ(nameOf(window), L"Gallery");
    EXPECT_EQ(roleOf(window), ROLE_SYSTEM_WINDOW);
    RECT whole = locationOf(window);
    // The client object starts 8 pixels inside the window on each side: left 200 + 8 = 208, width
    // 300 - 16 = 284.
    EXPECT_EQ(whole.left, 200 + 8);
    EXPECT_EQ(whole.top, 150 + 8);
    EXPECT_EQ(whole.right - whole.left, 300 - 16);

    long count = 0;
    EXPECT_EQ(window->get_accChildCount(&count), S_OK);
    // The hidden widget is still counted, so there are three children.
    ASSERT_EQ(count, 3);
    VARIANT kids[3];
    LONG got = 0;
    ASSERT_EQ(children(window, 0, 3, kids, &got), S_OK);
    ASSERT_EQ(got, 3);
    // Each object takes its own reference, so the variants can be cleared straight away.
    IAccessible* objects[3] = {asAccessible(kids[0]), asAccessible(kids[1]), asAccessible(kids[2])};
    for (VARIANT& v : kids)
        VariantClear(&v);
    ASSERT_TRUE(objects[0] && objects[1] && objects[2]);

    // Naming order: own name, else the fallback.
    EXPECT_EQ(nameOf(objects[0]), L"First");
    // An unnamed widget falls back to this fixed name.
    EXPECT_EQ(nameOf(objects[1]), L"NoNameWidget");
    RECT r = locationOf(objects[0]);
    // 200 + 8 + 20 = 228: the widget's screen place is its geometry offset from the client origin.
    EXPECT_EQ(r.left, 200 + 8 + 20);
    EXPECT_EQ(r.top, 150 + 8 + 30);
    EXPECT_EQ(r.right - r.left, 80);
    EXPECT_EQ(r.bottom - r.top, 24);
    EXPECT_EQ(stateOf(objects[0]) & (STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_INVISIBLE), 0);
    EXPECT_TRUE(stateOf(objects[1]) & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_TRUE(stateOf(objects[2]) & STATE_SYSTEM_INVISIBLE);

    // Focus shows in the state; the default action of a plain widget focuses it.
    EXPECT_FALSE(stateOf(objects[0]) & STATE_SYSTEM_FOCUSED);
    BSTR action = nullptr;
    ASSERT_EQ(objects[0]->get_accDefaultAction(self(), &action), S_OK);
    EXPECT_EQ(std::wstring(action), L"SetFocus");
    SysFreeString(action);
    frame->frameScene()->setFocus(7);
    EXPECT_EQ(objects[0]->accDoDefaultAction(self()), S_OK);
    EXPECT_TRUE(stateOf(objects[0]) & STATE_SYSTEM_FOCUSED);

    // Hit test: the child at its centre, the window itself on the background.
    EXPECT_EQ(nameHitAtCentre(window, r), L"First");
    VARIANT hit;
    VariantInit(&hit);
    // 150 pixels right of and below the client origin is below every widget, yet inside the
    // 284x184 client area, so only the background is there.
    ASSERT_EQ(window->accHitTest(whole.left + 150, whole.top + 150, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, CHILDID_SELF);

    // Child ids address the same objects.
    VARIANT id;
    VariantInit(&id);
    id.vt = VT_I4;
    // Child id 1 is the first widget created.
    id.lVal = 1;
    BSTR byId = nullptr;
    ASSERT_EQ(window->get_accName(id, &byId), S_OK);
    EXPECT_EQ(std::wstring(byId), L"First");
    SysFreeString(byId);

    // Above the window: the application object.
    IAccessible* application = parentOf(window);
    ASSERT_TRUE(application);
    EXPECT_EQ(roleOf(application), ROLE_SYSTEM_APPLICATION);
    long windows = 0;
    application->get_accChildCount(&windows);
    EXPECT_EQ(windows, 1);
    application->Release();

    // An object kept after its widget is gone fails cleanly.
    delete first;
    BSTR name = nullptr;
    EXPECT_EQ(objects[0]->get_accName(self(), &name), CO_E_OBJNOTCONNECTED);
    for (IAccessible* object : objects)
        object->Release();
    window->Release();
    delete frame;
}

std::wstring valueOf(IAccessible* object) {
    BSTR value = nullptr;
    if (object->get_accValue(self(), &value) != S_OK || !value)
        return L"<none>";
    std::wstring text(value, SysStringLen(value));
    SysFreeString(value);
    return text;
}

// Looks up a child by its 1-based id; returns null when the child is not a separate object, and
// the caller owns the result.
IAccessible* childAt(IAccessible* parent, long index) {
    VARIANT id;
    VariantInit(&id);
    id.vt = VT_I4;
    id.lVal = index;
    IDispatch* dispatch = nullptr;
    IAccessible* object = nullptr;
    if (parent->get_accChild(id, &dispatch) == S_OK && dispatch) {
        dispatch->QueryInterface(kZuIidAccessible, reinterpret_cast<void**>(&object));
        dispatch->Release();
    }
    return object;
}

TEST_F(AccessibleTest, ClassesNameTheirObjectsAndPressActsLikeAClick) {
    ZuFrameWindow* frame = new ZuFrameWindow();
    frame->setCenterOnShow(false);
    frame->setWindowGeometry(100, 100, 300, 200);
    auto* plain = new ZuPushButton(frame);
    plain->setText(L"Button text");
    auto* named = new ZuPushButton(frame);
    named->setText(L"Shown text");
    named->setAccessibleName(L"Given name");
    auto* box = new ZuCheckBox(frame);
    box->setText(L"Option");
    box->setPos(20, 100);
    frame->showWindow(SW_SHOWNOACTIVATE);
    pumpMessages();
    IAccessible* window = windowObject(frame->nativeHandle());
    ASSERT_TRUE(window);
    // The title names the window when nothing else does.
    EXPECT_EQ(nameOf(window), L"Tamble Engine");
    // Ids 1 to 3 follow creation order: plain button, named button, check box.
    IAccessible* objects[3] = {childAt(window, 1), childAt(window, 2), childAt(window, 3)};
    ASSERT_TRUE(objects[0] && objects[1] && objects[2]);
    EXPECT_EQ(nameOf(objects[0]), L"Button text");
    EXPECT_EQ(nameOf(objects[1]), L"Given name");
    // A given name replaces the text as the name, and the shown text moves to the value.
    EXPECT_EQ(valueOf(objects[1]), L"Shown text");
    EXPECT_EQ(roleOf(objects[0]), ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(roleOf(objects[2]), ROLE_SYSTEM_PUSHBUTTON); // a check box is a push button
    EXPECT_FALSE(stateOf(objects[2]) & STATE_SYSTEM_CHECKED);
    BSTR action = nullptr;
    ASSERT_EQ(objects[2]->get_accDefaultAction(self(), &action), S_OK);
    EXPECT_EQ(std::wstring(action), L"Press");
    SysFreeString(action);
    // The default action toggles the box as a click would, and the value then reads the state
    // followed by the text.
    EXPECT_EQ(objects[2]->accDoDefaultAction(self()), S_OK);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(stateOf(objects[2]) & STATE_SYSTEM_CHECKED);
    EXPECT_EQ(valueOf(objects[2]), L"Checked Option");
    // Nothing happens to a disabled widget.
    box->setEnabled(false);
    // On a disabled box the action fails and the checked state stays as it was.
    EXPECT_NE(objects[2]->accDoDefaultAction(self()), S_OK);
    EXPECT_TRUE(box->isChecked());
    for (IAccessible* object : objects)
        object->Release();
    window->Release();
    delete frame;
}

// Counts the clicks that reach a link.
struct ClickCounter : ZuSignalReceiver {
    // Counts each click the link's handler passes on.
    void onClicked(ZuGraphicsItem*, ZuMouseClickedEvent*) { ++clicks; }
    int clicks = 0;
};

TEST_F(AccessibleTest, TextsInsideAPlainWidgetAreStaticTextsAfterItsWidgets) {
    ZuFrameWindow* frame = new ZuFrameWindow();
    frame->setCenterOnShow(false);
    frame->setWindowGeometry(100, 100, 400, 300);
    auto* button = new ZuPushButton(frame);
    button->setText(L"Button text");
    auto* group = new ZuGraphicsItem(frame);
    // This text sits inside a plain item rather than a widget, yet it appears as a child of the
    // window object.
    auto* plain = new ZuGraphicsSimpleTextItem(group);
    plain->setText(L"Plain text");
    plain->setPos(20, 60);
    auto* named = new ZuGraphicsSimpleTextItem(frame);
    named->setFont(presentFont()); // measured: it takes the place of its text
    named->setText(L"Hello");
    named->setAccessibleName(L"greeting");
    named->setPos(20, 90);
    // No text is set on this one, so it is left out of the tree.
    auto* empty = new ZuGraphicsSimpleTextItem(frame);
    empty->setPos(20, 120);
    auto* hiddenGroup = new ZuGraphicsItem(frame);
    hiddenGroup->setVisible(false);
    // A text inside an invisible group is still listed, but marked invisible.
    auto* hidden = new ZuGraphicsSimpleTextItem(hiddenGroup);
    hidden->setText(L"Hidden text");
    auto* icon = new ZuGraphicsPixmapItem(frame);
    icon->setAccessibleName(L"icon");
    auto* box = new ZuCheckBox(frame);
    box->setText(L"Option");
    box->setPos(200, 60);
    auto* link = new ZuGraphicsSimpleTextItem(frame);
    link->setText(L"Read more");
    link->setPos(20, 150);
    // An event handler plus accepted left clicks make this text report the link role.
    auto* handler = new ZuWidgetEventHandler(link, nullptr);
    link->setEventHandler(handler);
    link->setAcceptedMouseButtons(ZuGraphicsItem::LeftButton, true);
    ClickCounter counter;
    handler->signals()->connect<ZuMouseClickedEvent>(&counter, &ClickCounter::onClicked);
    frame->showWindow(SW_SHOWNOACTIVATE);
    pumpMessages();
    IAccessible* window = windowObject(frame->nativeHandle());
    ASSERT_TRUE(window);

    // The widgets keep ids 1 and 2; the texts follow in tree order, the empty one left out.
    long count = 0;
    ASSERT_EQ(window->get_accChildCount(&count), S_OK);
    // 7 = button, box, plain text, greeting, hidden text, icon and link; the empty text is not
    // counted.
    ASSERT_EQ(count, 7);
    std::vector<IAccessible*> objects;
    for (long id = 1; id <= count; ++id)
        objects.push_back(childAt(window, id));
    for (IAccessible* object : objects)
        ASSERT_TRUE(object);
    struct Expected {
        const wchar_t* name;
        const wchar_t* value;
        long role;
        bool invisible;
    };
    const Expected expected[] = {
        {L"Button text", L"Button text", ROLE_SYSTEM_PUSHBUTTON, false},
        {L"Option", L"Unchecked Option", ROLE_SYSTEM_PUSHBUTTON, false},
        {L"Plain text", L"Plain text", ROLE_SYSTEM_STATICTEXT, false},
        {L"greeting", L"Hello", ROLE_SYSTEM_STATICTEXT, false},
        {L"Hidden text", L"Hidden text", ROLE_SYSTEM_STATICTEXT, true},
        {L"icon", L"<none>", ROLE_SYSTEM_GRAPHIC, false},
        {L"Read more", L"Read more", ROLE_SYSTEM_LINK, false},
    };
    for (size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(nameOf(objects[i]), expected[i].name);
        EXPECT_EQ(valueOf(objects[i]), expected[i].value);
        EXPECT_EQ(roleOf(objects[i]), expected[i].role);
        EXPECT_EQ(bool(stateOf(objects[i]) & STATE_SYSTEM_INVISIBLE), expected[i].invisible);
    }
    // A button speaks for its own text: no child of its own.
    long buttonChildren = -1;
    objects[0]->get_accChildCount(&buttonChildren);
    EXPECT_EQ(buttonChildren, 0);
    EXPECT_TRUE(stateOf(objects[3]) & STATE_SYSTEM_READONLY);

    // The text's place on the screen, its parent, and the hit test at its centre.
    RECT r = locationOf(objects[3]);
    RECT client = locationOf(window);
    EXPECT_EQ(r.left - client.left, 20);
    EXPECT_EQ(r.top - client.top, 90);
    // The width is the text's bounding width rounded, which the real font makes greater than 0.
    EXPECT_EQ(r.right - r.left, LONG(std::lround(named->boundingRect().width)));
    EXPECT_GT(r.right - r.left, 0);
    // The text's parent is the window object itself.
    IAccessible* parentObject = parentOf(objects[3]);
    ASSERT_TRUE(parentObject);
    EXPECT_EQ(roleOf(parentObject), ROLE_SYSTEM_WINDOW);
    parentObject->Release();
    EXPECT_EQ(nameHitAtCentre(window, r), L"greeting");

    // Texts follow changes: a new text, shown and hidden.
    named->setText(L"Goodbye");
    // Values are read afresh on each call, so a text change shows at once.
    EXPECT_EQ(valueOf(objects[3]), L"Goodbye");
    named->setVisible(false);
    EXPECT_TRUE(stateOf(objects[3]) & STATE_SYSTEM_INVISIBLE);
    hiddenGroup->setVisible(true);
    // Showing the group clears the invisible flag on the text inside it.
    EXPECT_FALSE(stateOf(objects[4]) & STATE_SYSTEM_INVISIBLE);

    // A link's default action is a click, as its handler hears it.
    BSTR action = nullptr;
    ASSERT_EQ(objects[6]->get_accDefaultAction(self(), &action), S_OK);
    EXPECT_EQ(std::wstring(action), L"Click");
    SysFreeString(action);
    // The link's action reaches the handler's click signal, counted once.
    EXPECT_EQ(objects[6]->accDoDefaultAction(self()), S_OK);
    EXPECT_EQ(counter.clicks, 1);
    // A plain static text has no action to perform, so the call fails.
    EXPECT_NE(objects[2]->accDoDefaultAction(self()), S_OK);

    // An object kept after its text is gone fails cleanly.
    delete plain;
    BSTR name = nullptr;
    // objects[2] is the deleted plain text, so it fails like the deleted widget in the first test.
    EXPECT_EQ(objects[2]->get_accName(self(), &name), CO_E_OBJNOTCONNECTED);
    for (IAccessible* object : objects)
        object->Release();
    window->Release();
    delete frame;
}

} // namespace

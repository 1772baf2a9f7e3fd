/*
 * Unit tests for ZuGraphicsItem covering a new item's defaults and id registry, geometry
 * notifications and their order, parenting rules, z-ordering of children and top-level items, and
 * hit-testing through offsets and clips. They also cover cache invalidation, inherited visibility
 * and enabled state, deletion order, focus proxies, properties and object paths. Probe records
 * each itemChanged code it receives and forwards it to the base. Listener records notification
 * bits, new geometries and attach and detach counts. Both can append to one shared string log, so
 * a single vector shows how destructors and notifications interleave. ptrs builds pointer vectors
 * for comparison with childItems, topLevelItems and itemsAt.
 */
#include "ui/scene/ZuGraphicsItem.h"
#include "ui/scene/ZuEventHandler.h"
#include "ui/scene/ZuGraphicsScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records every itemChanged code and every listener notification.
class Probe : public ZuGraphicsItem {
    // Pairs with the ZU_DEFINE_CLASS(Probe, ZuGraphicsItem, 0) line below the namespace.
    ZU_DECLARE_CLASS(Probe)
public:
    // Parent and scene go straight to the base, so a child made with a parent is attached before
    // the body runs; name only labels this item's destructor log entry.
    explicit Probe(ZuGraphicsItem* parent = nullptr, ZuGraphicsScene* scene = nullptr, std::string name = "")
        : ZuGraphicsItem(parent, scene), name(std::move(name)) {}
    // The body runs before the base destructor, so a parent's own entry is logged before the base
    // goes on to destroy its children.
    ~Probe() override {
        if (log)
            log->push_back("~" + name);
    }
    // Records each code and then forwards it, so base behaviour is unchanged; tests clear changes
    // after construction because being built with a parent already produces codes.
    void itemChanged(int change, const ZuVariant& newValue, const ZuVariant& oldValue) override {
        changes.push_back(change);
        ZuGraphicsItem::itemChanged(change, newValue, oldValue);
    }
    std::string name;
    std::vector<int> changes;
    // Optional shared log; while null, destruction is not logged.
    std::vector<std::string>* log = nullptr;
};

struct Listener : ZuItemChangeListener {
    // The mask has every bit set, so this listener receives every notification kind.
    Listener() : ZuItemChangeListener(0xFFFFFFFF) {}
    // Keeps every bit in arrival order and stores the new rect of each geometry change. On
    // destruction it logs how many notifications have arrived, this one included.
    void itemNotify(uint32_t bit, ZuGraphicsItem*, const ZuVariant& newValue, const ZuVariant&) override {
        bits.push_back(bit);
        if (bit == ZuGraphicsItem::GeometryChanged)
            geometries.push_back(newValue.toRectF());
        if (bit == ZuGraphicsItem::ItemDestroyed && log)
            log->push_back("destroyed " + std::to_string(bits.size()));
    }
    // Counts calls from addChangeListener, and from removeChangeListener or the item's deletion.
    void attached(ZuGraphicsItem*) override { ++attachCount; }
    void detached(ZuGraphicsItem*) override { ++detachCount; }
    std::vector<uint32_t> bits;
    std::vector<ZuRectF> geometries;
    std::vector<std::string>* log = nullptr;
    int attachCount = 0, detachCount = 0;
};

// Turns a brace list into the vector type that childItems, topLevelItems and itemsAt return.
std::vector<ZuGraphicsItem*> ptrs(std::initializer_list<ZuGraphicsItem*> items) {
    return items;
}

} // namespace

ZU_DEFINE_CLASS(Probe, ZuGraphicsItem, 0)

TEST(ZuGraphicsItem, NewItemDefaults) {
    // An item with no parent and no scene.
    ZuGraphicsItem item;
    EXPECT_EQ(item.classRecord()->tag(), ZU_TAG('I', 'T', 'E', 'M'));
    // All bits of this mask must be set on a new item; no other state bits are checked.
    EXPECT_EQ(item.state() & 0x00EC0000u, 0x00EC0000u) << "visible, enabled and the three dirty bits";
    EXPECT_TRUE(item.isVisible());
    EXPECT_TRUE(item.isEnabled());
    EXPECT_EQ(item.depth(), 0);
    // -1 marks an item without a parent.
    EXPECT_EQ(item.indexInParent(), -1);
    // Construction registers the item under its id, so the lookup finds the live object.
    EXPECT_EQ(ZuGraphicsItem::itemById(item.id()), &item);
    ZuGraphicsItem second;
    // Ids come from a counter that rises by one for each new item.
    EXPECT_EQ(second.id(), item.id() + 1);
    uint32_t gone = 0;
    {
        ZuGraphicsItem temporary;
        gone = temporary.id();
    }
    // Destruction removes the id from the registry, so a stale id yields null.
    EXPECT_EQ(ZuGraphicsItem::itemById(gone), nullptr);
}

TEST(ZuGraphicsItem, SetGeometryNotifiesPositionThenGeometryOnce) {
    Probe item;
    Listener listener;
    item.addChangeListener(&listener);
    // Adding a listener calls attached exactly once.
    EXPECT_EQ(listener.attachCount, 1);
    // setGeometry(x, y, w, h) splits into the position (x, y) and a rect at the origin that is w
    // by h.
    item.setGeometry(10, 20, 30, 40);
    EXPECT_EQ(item.pos(), (ZuPointF{10, 20}));
    EXPECT_EQ(item.rect(), (ZuRectF{0, 0, 30, 40}));
    EXPECT_EQ(item.geometry(), (ZuRectF{10, 20, 30, 40}));
    // A first call that both moves and sizes reports position, then geometry, once each; the
    // item's own change codes arrive in the same order.
    EXPECT_EQ(listener.bits,
              (std::vector<uint32_t>{ZuGraphicsItem::PositionChanged, ZuGraphicsItem::GeometryChanged}));
    // The geometry notification carries pos plus size: 10, 20, 30, 40.
    EXPECT_EQ(listener.geometries, std::vector<ZuRectF>{(ZuRectF{10, 20, 30, 40})});
    EXPECT_EQ(item.changes,
              (std::vector<int>{ZuGraphicsItem::PositionChange, ZuGraphicsItem::GeometryChange}));

    listener.bits.clear();
    item.changes.clear();
    // Repeating the same geometry still sends GeometryChanged, but the position compare finds no
    // change.
    item.setGeometry(10, 20, 30, 40);
    EXPECT_EQ(listener.bits, std::vector<uint32_t>{ZuGraphicsItem::GeometryChanged})
        << "no position notification";

    listener.bits.clear();
    // A plain setPos reverses the order used by setGeometry.
    item.setPos(11, 20);
    EXPECT_EQ(listener.bits,
              (std::vector<uint32_t>{ZuGraphicsItem::GeometryChanged, ZuGraphicsItem::PositionChanged}))
        << "a plain move reports geometry, then position";
    listener.bits.clear();
    // A move of 1e-13 is below the 1e-12 tolerance, so nothing at all is reported.
    item.setPos(11 + 1e-13, 20);
    EXPECT_TRUE(listener.bits.empty()) << "equal within 1e-12";
    // Removing the listener calls detached exactly once.
    item.removeChangeListener(&listener);
    EXPECT_EQ(listener.detachCount, 1);
}

TEST(ZuGraphicsItem, SameParentOrItselfChangesNothing) {
    Probe parent, other;
    // child is owned by parent and deleted with it; the codes from its construction are cleared
    // below.
    auto* child = new Probe(&parent);
    child->changes.clear();
    parent.changes.clear();
    // Setting the current parent again, or the item itself, must leave both change logs empty.
    child->setParentItem(&parent);
    child->setParentItem(child);
    EXPECT_TRUE(child->changes.empty());
    EXPECT_TRUE(parent.changes.empty());
    // A real move notifies the old parent with ChildRemoved, the new one with ChildAdded and the
    // child with ParentChange, once each.
    child->setParentItem(&other);
    EXPECT_EQ(parent.changes, std::vector<int>{ZuGraphicsItem::ChildRemoved});
    EXPECT_EQ(other.changes, std::vector<int>{ZuGraphicsItem::ChildAdded});
    EXPECT_EQ(child->changes, std::vector<int>{ZuGraphicsItem::ParentChange});
    auto* grandchild = new Probe(child);
    // Making an item's own descendant its parent would form a cycle, so the call is ignored.
    child->setParentItem(grandchild);
    EXPECT_EQ(child->parentItem(), &other) << "a descendant cannot become the parent";
}

TEST(ZuGraphicsItem, ChildOrderByZThenInsertion) {
    ZuGraphicsItem parent;
    // The children are heap items owned by the stack parent and deleted with it.
    auto* a = new ZuGraphicsItem(&parent);
    auto* b = new ZuGraphicsItem(&parent);
    auto* c = new ZuGraphicsItem(&parent);
    EXPECT_EQ(parent.childItems(), ptrs({a, b, c})) << "equal z: insertion order";
    // A higher z sorts later, so a moves to the end.
    a->setZValue(1);
    EXPECT_EQ(parent.childItems(), ptrs({b, c, a}));
    // A negative z sorts before zero.
    c->setZValue(-1);
    EXPECT_EQ(parent.childItems(), ptrs({c, b, a}));
    // With equal z the sort falls back to insertion order, not to the order of the last change.
    a->setZValue(0);
    c->setZValue(0);
    EXPECT_EQ(parent.childItems(), ptrs({a, b, c})) << "insertion order comes back with equal z";
}

TEST(ZuGraphicsItem, TopLevelStackingAndHitOrder) {
    ZuGraphicsScene scene;
    auto* high = new ZuGraphicsItem(nullptr, &scene);
    high->setGeometry(0, 0, 100, 100);
    high->setZValue(1);
    auto* low = new ZuGraphicsItem(nullptr, &scene);
    low->setGeometry(0, 0, 100, 100);
    auto* lowLater = new ZuGraphicsItem(nullptr, &scene);
    lowLater->setGeometry(0, 0, 100, 100);
    // topLevelItems is in paint order: z ascending, then insertion order, so high comes last
    // although it was created first.
    EXPECT_EQ(scene.topLevelItems(), ptrs({low, lowLater, high}))
        << "z 1 paints after z 0 although added first";
    // itemsAt returns the topmost item first, the reverse of paint order.
    EXPECT_EQ(scene.itemsAt({50, 50}), ptrs({high, lowLater, low}));
    // Set so that the scene deletes these three heap items when it goes out of scope.
    scene.setFlag(ZuGraphicsScene::OwnsTopLevelItems, true);
}

TEST(ZuGraphicsItem, ItemsAtThroughTransformsAndClips) {
    ZuGraphicsScene scene;
    // Set from the start, so the scene deletes root, and root deletes its children.
    scene.setFlag(ZuGraphicsScene::OwnsTopLevelItems, true);
    auto* root = new ZuGraphicsItem(nullptr, &scene);
    root->setGeometry(100, 100, 50, 50);
    auto* child = new ZuGraphicsItem(root);
    child->setGeometry(10, 10, 20, 20); // scene (110, 110) to (130, 130)
    auto* sibling = new ZuGraphicsItem(root);
    sibling->setGeometry(10, 10, 20, 20);
    auto* outside = new ZuGraphicsItem(root);
    outside->setGeometry(60, 0, 20, 20); // scene (160, 100): beyond the parent

    // mapToScene adds the ancestors' positions: (0,0) + child (10,10) + root (100,100) gives
    // (110,110). mapFromScene subtracts them: (115,112) − (110,110) gives (5,2).
    EXPECT_EQ(child->mapToScene(ZuPointF{0, 0}), (ZuPointF{110, 110}));
    EXPECT_EQ(child->mapFromScene(ZuPointF{115, 112}), (ZuPointF{5, 2}));
    // child and sibling overlap exactly, and the sibling added later is hit first.
    EXPECT_EQ(scene.itemsAt({115, 115}), ptrs({sibling, child, root}))
        << "children before parent, later sibling first";
    // (105,105) is inside root but before the children, which start at 110.
    EXPECT_EQ(scene.itemsAt({105, 105}), ptrs({root}));
    EXPECT_EQ(scene.itemsAt({165, 105}), ptrs({outside})) << "children outside an unclipped parent are hit";
    // (99,99) lies just outside root, which starts at 100.
    EXPECT_TRUE(scene.itemsAt({99, 99}).empty());

    // itemsAt keeps a cache, which is invalidated here before the clip flag is tested.
    root->setItemFlag(ZuGraphicsItem::ClipsChildren, true);
    scene.invalidateItemsAtCache();
    // x 165 is outside root's range of 100 to 150, so the clipped root is not hit and its outside
    // child is not reached.
    EXPECT_TRUE(scene.itemsAt({165, 105}).empty()) << "a clipping parent that is not hit hides its children";

    root->setPos(0, 0); // the whole subtree moves
    // After the move, child and sibling cover 10 to 30, so (15,15) hits them without a manual
    // invalidation.
    EXPECT_EQ(scene.itemsAt({15, 15}), ptrs({sibling, child, root})) << "the cache follows the move";
    sibling->setVisible(false);
    // Hiding one item drops only that item from the result.
    EXPECT_EQ(scene.itemsAt({15, 15}), ptrs({child, root})) << "invisible items are skipped";
}

TEST(ZuGraphicsItem, CachesAreInvalidatedByEveryChange) {
    ZuGraphicsItem root;
    auto* mid = new ZuGraphicsItem(&root);
    auto* leaf = new ZuGraphicsItem(mid);
    mid->setGeometry(10, 10, 10, 10);
    leaf->setGeometry(5, 5, 10, 10);
    // Compared with a point: the summed offsets mid (10,10) + leaf (5,5) give (15,15).
    EXPECT_EQ(leaf->sceneTransform(), (ZuPointF{15, 15}));
    // The union of mid (10,10,10,10) and leaf in root coordinates (15,15,10,10) spans 10 to 25 on
    // both axes, so it is 15 by 15.
    EXPECT_EQ(root.childrenBoundingRect(), (ZuRectF{10, 10, 15, 15}));
    EXPECT_EQ(leaf->depth(), 2);

    mid->setPos(20, 10); // parent move: the leaf's transform and the root's children rect
    EXPECT_EQ(leaf->sceneTransform(), (ZuPointF{25, 15}));
    // With mid at (20,10) the leaf sits at (25,15); the union spans 20 to 35 and 10 to 25.
    EXPECT_EQ(root.childrenBoundingRect(), (ZuRectF{20, 10, 15, 15}));

    leaf->resize(30, 10); // a grandchild's size reaches the root
    // The leaf now spans x 25 to 55, so measured from 20 the width is 35.
    EXPECT_EQ(root.childrenBoundingRect(), (ZuRectF{20, 10, 35, 15}));

    ZuGraphicsItem other;
    other.setGeometry(100, 0, 1, 1);
    leaf->setParentItem(&other); // reparenting
    // Under other at (100,0): 100 + 5 and 0 + 5.
    EXPECT_EQ(leaf->sceneTransform(), (ZuPointF{105, 5}));
    EXPECT_EQ(leaf->depth(), 1);
    // The rect now covers mid alone: 20, 10, 10, 10.
    EXPECT_EQ(root.childrenBoundingRect(), (ZuRectF{20, 10, 10, 10}));
    leaf->setParentItem(nullptr);
    // Without a parent, the transform is the item's own position and the depth is 0; other is left
    // with no children and so an empty rect.
    EXPECT_EQ(leaf->sceneTransform(), (ZuPointF{5, 5}));
    EXPECT_EQ(leaf->depth(), 0);
    EXPECT_EQ(other.childrenBoundingRect(), (ZuRectF{}));
    // A parentless heap item has no owner, so the test deletes it.
    delete leaf;
}

TEST(ZuGraphicsItem, VisibilityAndEnabledAreInherited) {
    ZuGraphicsItem root;
    auto* mid = new ZuGraphicsItem(&root);
    auto* leaf = new ZuGraphicsItem(mid);
    // isVisibleTo walks from the item up to the given ancestor.
    EXPECT_TRUE(leaf->isVisibleTo(&root));
    mid->setVisible(false);
    EXPECT_TRUE(leaf->isVisible()) << "its own bit is untouched";
    // mid lies on the path from leaf to root, so leaf is not visible to root.
    EXPECT_FALSE(leaf->isVisibleTo(&root));
    // The walk from an item to itself crosses no ancestor.
    EXPECT_TRUE(leaf->isVisibleTo(leaf));
    EXPECT_FALSE(leaf->isVisibleTo(nullptr)) << "up to the root";
    mid->setVisible(true);

    auto* handler = new ZuItemEventHandler;
    leaf->setEnabled(false);
    leaf->setEventHandler(handler);
    // The item is disabled before the handler is attached; attaching copies that state, and later
    // changes reach the handler as well.
    EXPECT_FALSE(handler->isEnabled()) << "a new handler takes the item's state";
    leaf->setEnabled(true);
    EXPECT_TRUE(handler->isEnabled());
}

TEST(ZuGraphicsItem, DeletingAParentDeletesChildrenLastToFirst) {
    std::vector<std::string> log;
    // The parent is on the heap so that delete starts the cascade; its children are created in the
    // order a, b, c.
    auto* parent = new Probe(nullptr, nullptr, "parent");
    parent->log = &log;
    for (const char* name : {"a", "b", "c"}) {
        auto* child = new Probe(parent, nullptr, name);
        child->log = &log;
    }
    Listener listener;
    listener.log = &log;
    // The listener watches a, the first child, which is destroyed last.
    parent->childItems()[0]->addChangeListener(&listener);
    delete parent;
    // ItemDestroyed comes from the base destructor, after a's Probe body has logged "~a". It is
    // the listener's first notification, hence "destroyed 1".
    EXPECT_EQ(log, (std::vector<std::string>{"~parent", "~c", "~b", "~a", "destroyed 1"}));
    // Destruction also detaches the listener, once.
    EXPECT_EQ(listener.detachCount, 1);
}

TEST(ZuGraphicsItem, FocusProxyRefusesLoopsAndIsClearedByDeletion) {
    ZuGraphicsItem a, b;
    a.setFocusProxy(&b);
    EXPECT_EQ(a.focusProxy(), &b);
    // b→a would close a cycle with a→b, and an item cannot proxy itself; both calls keep the
    // previous value.
    b.setFocusProxy(&a);
    EXPECT_EQ(b.focusProxy(), nullptr) << "a loop is refused";
    a.setFocusProxy(&a);
    EXPECT_EQ(a.focusProxy(), &b);
    ZuGraphicsScene scene;
    auto* inScene = new ZuGraphicsItem(nullptr, &scene);
    // inScene belongs to a scene while a has none, so the call is ignored.
    a.setFocusProxy(inScene);
    EXPECT_EQ(a.focusProxy(), &b) << "an item of another scene is refused";
    auto* proxy = new ZuGraphicsItem;
    a.setFocusProxy(proxy);
    // Deleting the proxy clears the reference that a holds.
    delete proxy;
    EXPECT_EQ(a.focusProxy(), nullptr);
    delete inScene;
}

TEST(ZuGraphicsItem, PropertiesClassThenDynamic) {
    ZuGraphicsItem item;
    // A name that matches a class property is routed to its setter; any other name is stored as a
    // dynamic property.
    item.setProperty("opacity", ZuVariant(0.25));
    EXPECT_DOUBLE_EQ(item.opacity(), 0.25) << "the class property goes through setOpacity";
    EXPECT_DOUBLE_EQ(item.property("opacity").toDouble(), 0.25);
    // An unknown name reports absent and yields an invalid variant until it is set.
    EXPECT_FALSE(item.hasProperty("colour"));
    EXPECT_FALSE(item.property("colour").isValid());
    item.setProperty("colour", ZuVariant(7));
    EXPECT_TRUE(item.hasProperty("colour"));
    EXPECT_EQ(item.property("colour").toInt(), 7);
}

TEST(ZuGraphicsItem, ObjectPathAndClipRect) {
    ZuGraphicsItem root;
    root.setObjectName(L"frameWindow");
    auto* child = new ZuGraphicsItem(&root);
    child->setObjectName(L"icon");
    // objectPath joins the object names from the root downward with dots.
    EXPECT_TRUE(child->objectPath().equals(L"frameWindow.icon"));
    child->resize(20, 10);
    // A zero-width clip stores nothing of its own, so clipRect reports the 20 by 10 bounding rect
    // from resize.
    child->setClipRect({0, 0, 0, 5});
    EXPECT_EQ(child->clipRect(), (ZuRectF{0, 0, 20, 10})) << "a clip of width 0 means the bounding rect";
    // A clip with a non-zero width is kept as given.
    child->setClipRect({1, 1, 5, 5});
    EXPECT_EQ(child->clipRect(), (ZuRectF{1, 1, 5, 5}));
}

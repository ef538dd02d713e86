#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace sl {
namespace {

// The enabled canvases of every engine, so that finding them does not search whole scenes.
std::vector<Canvas*>& live() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// Where a canvas sits in its engine's object order: the active scene's roots first, then the
// objects kept across scenes, then by sibling positions down to the canvas.
std::vector<int> treeKey(const Canvas& c) {
    std::vector<int> key;
    for (const SceneObject* o = &c.object(); o; o = o->parent())
        key.push_back(o->transform().siblingIndex());
    key.push_back(&c.object().scene() == &c.engine().activeScene() ? 0 : 1);
    std::reverse(key.begin(), key.end());
    return key;
}

bool insideAnotherCanvas(const Canvas& c) {
    const SceneObject* parent = c.object().parent();
    return parent && parent->getComponentInParent<Canvas>();
}

}  // namespace

float Canvas::scaleFor(Vec2 screen) const {
    // A canvas authored without a height would divide by zero: lay it out 1:1 instead.
    if (!(referenceSize.y > 0)) return 1.0f;
    return screen.y / referenceSize.y;
}

Canvas::~Canvas() {
    std::erase(live(), this);
}

void Canvas::enabled() {
    live().push_back(this);
}

void Canvas::disabled() {
    std::erase(live(), this);
}

std::vector<Canvas*> Canvas::inDrawOrder(const Engine& engine) {
    std::vector<std::pair<std::vector<int>, Canvas*>> keyed;
    for (Canvas* c : live()) {
        // A canvas nested in another is drawn as part of it.
        if (&c->engine() == &engine && !insideAnotherCanvas(*c)) keyed.emplace_back(treeKey(*c), c);
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.second->sortOrder != b.second->sortOrder)
            return a.second->sortOrder < b.second->sortOrder;
        return a.first < b.first;
    });
    std::vector<Canvas*> out;
    for (auto& [key, c] : keyed)
        out.push_back(c);
    return out;
}

std::vector<Widget*> Canvas::widgetsInDrawOrder() const {
    std::vector<Widget*> out;
    for (Widget* w : object().getComponentsInChildren<Widget>())
        if (w->shown()) out.push_back(w);
    return out;
}

std::vector<Canvas::Placed> Canvas::layout(Vec2 screen) const {
    std::vector<Placed> out;
    if (!object().activeInHierarchy()) return out;
    float s = scaleFor(screen);
    place(object(), {{0, 0, screen.x, screen.y}, {s, s}}, screen, out);
    return out;
}

// Depth first, so children come after (over) their parent and later siblings over earlier.
void Canvas::place(const SceneObject& o, const Widget::Layout& parent, Vec2 screen,
                   std::vector<Placed>& out) const {
    if (!o.activeInHierarchy()) return;
    Widget::Layout here = parent;
    auto widgets = o.getComponents<Widget>();
    if (const Canvas* nested = o.getComponent<Canvas>()) {
        float s = nested->scaleFor(screen);
        here = {{0, 0, screen.x, screen.y}, {s, s}};
    } else if (!widgets.empty()) {
        here = widgets.front()->placeIn(parent);
    }
    for (Widget* w : widgets)
        if (w->shown()) out.push_back({w, here.rect});
    for (const Transform* child : o.transform().children())
        place(child->object(), here, screen, out);
}

}  // namespace sl

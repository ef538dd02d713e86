// The handler table holds every handler the shipped scenes bind and every game component
// class they carry, so the console's call reaches what a button can.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/handlers.h"
#include "platform/ui/binding.h"
#include "tests/content/content_fixture.h"

namespace sl::content::test {
namespace {

void visit(const SceneObject& object, const std::function<void(const SceneObject&)>& f) {
    f(object);
    for (std::size_t i = 0; i < object.childCount(); ++i)
        visit(object.child(i), f);
}

std::string withoutNamespace(const std::string& name) {
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Loads the scene, lets it run (the splash goes on to the front end; a mission places its
// first enemies, whose events are bound then) and holds what it bound and carries to the table.
void expectAllInTheTable(int buildIndex, const std::function<void(Store&)>& prepare = {}) {
    ContentFixture f;
    if (prepare) prepare(f.store());
    ASSERT_TRUE(f.engine.loadSceneNow(buildIndex));
    f.runFor(6);
    const HandlerTable& table = handlers();
    int gameBindings = 0;
    for (const BoundHandlers::Entry& e : f.engine.service<BoundHandlers>().entries()) {
        if (e.targetClass.rfind("game::", 0) != 0) continue;
        ++gameBindings;
        const HandlerTable::Handler* h = table.find(e.key);
        EXPECT_NE(h, nullptr) << "a handler of " << e.targetClass << " is bound but not offered";
        if (!h) continue;
        const HandlerTable::Class* c = table.find(withoutNamespace(e.targetClass));
        ASSERT_NE(c, nullptr) << e.targetClass;
        EXPECT_NE(c->find(h->name), nullptr) << e.targetClass << " has no row " << h->name;
    }
    EXPECT_GT(gameBindings, 0);
    for (SceneObject* root : f.engine.roots()) {
        visit(*root, [&](const SceneObject& o) {
            for (const auto& component : o.components()) {
                const std::string name = qualifiedName(typeid(*component));
                if (name.rfind("game::", 0) != 0) continue;
                EXPECT_NE(table.find(withoutNamespace(name)), nullptr)
                    << name << " on " << o.path() << " has no row in the handler table";
            }
        });
    }
}

TEST(HandlerTable, HoldsWhatEveryShippedSceneBindsAndCarries) {
    ContentFixture f;
    for (const SceneList::Entry& scene : f.engine.scenes().entries()) {
        SCOPED_TRACE(scene.name);
        expectAllInTheTable(scene.buildIndex);
    }
    SCOPED_TRACE("mission 10 with zombies");
    expectAllInTheTable(1, [](Store& s) {
        s.setInt("Level_Mode", 1);
        s.setInt("Zombie_Selected", 1);
        s.setInt("Level_Number", 10);
    });
}

}  // namespace
}  // namespace sl::content::test

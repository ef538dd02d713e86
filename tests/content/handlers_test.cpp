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

struct Case {
    const char* name;
    int buildIndex;
    std::function<void(Store&)> prepare;
};

void visit(const SceneObject& object, const std::function<void(const SceneObject&)>& f) {
    f(object);
    for (std::size_t i = 0; i < object.childCount(); ++i)
        visit(object.child(i), f);
}

std::string withoutNamespace(const std::string& name) {
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

class ShippedBindings : public ::testing::TestWithParam<Case> {};

TEST_P(ShippedBindings, AreAllInTheHandlerTable) {
    ContentFixture f;
    if (GetParam().prepare) GetParam().prepare(f.store());
    ASSERT_TRUE(f.engine.loadSceneNow(GetParam().buildIndex));
    f.runFor(6);  // the splash goes on to the front end; a mission places its first enemies
    const HandlerTable& table = handlers();
    const auto& bound = f.engine.service<BoundHandlers>().entries();
    int gameBindings = 0;
    for (const BoundHandlers::Entry& e : bound) {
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

INSTANTIATE_TEST_SUITE_P(SceneList, ShippedBindings,
                         ::testing::Values(Case{"Start", 0, nullptr},
                                           Case{"WeaponSelect", 2, nullptr},
                                           Case{"Mission1", 1, nullptr},
                                           Case{"Mission10Zombies", 1,
                                                [](Store& s) {
                                                    s.setInt("Level_Mode", 1);
                                                    s.setInt("Zombie_Selected", 1);
                                                    s.setInt("Level_Number", 10);
                                                }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sl::content::test

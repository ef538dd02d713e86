#pragma once

#include <string>
#include <vector>

#include "platform/core/template.h"

namespace sl {
class Engine;
class SceneObject;
}  // namespace sl

namespace sl::content {

// What a scene must give the game's components, checked the way a level designer would
// before shipping: every reference a component follows is set, arrays are long enough, the
// mission content is arranged as the director and the scripts expect, enemies carry their
// whole kit with the body parts on the enemy layer, the player's layers are right, every
// button does something and is big enough for a thumb. One table of rules, one rule per
// component class; a finding names the object by its path.
struct Finding {
    std::string path;
    std::string problem;
};

// The active scene and the objects kept across scenes, hidden ones included.
std::vector<Finding> checkScene(const Engine& engine);
// The given trees, hidden objects included: a scene still being built, a fixture.
std::vector<Finding> checkObjects(const std::vector<SceneObject*>& roots);
// Builds a copy of the template into a scratch scene (nothing of it goes live) and checks it.
std::vector<Finding> checkTemplate(Engine& engine, const TemplateRef& tmpl);
// One finding per line, "path: problem".
std::string describe(const std::vector<Finding>& findings);

}  // namespace sl::content

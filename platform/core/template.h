#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sl {

class SceneObject;

// A scene-object tree built by a function. Instantiating one builds a fresh copy; its
// components get their lifecycle calls only when the whole tree is built and placed.
struct Template {
    std::string name;
    std::function<void(SceneObject& root)> build;
};
using TemplateRef = std::shared_ptr<const Template>;

TemplateRef makeTemplate(std::string name, std::function<void(SceneObject& root)> build);

// Templates registered under resource paths ("WarZone_NPC/Rifleman").
class TemplateLibrary {
public:
    void add(std::string path, TemplateRef tmpl);
    // nullptr when there is no template at `path`.
    TemplateRef get(std::string_view path) const;
    // Every template under the folder `folder` (its direct or deeper entries), in the order
    // they were registered.
    std::vector<TemplateRef> loadAll(std::string_view folder) const;

private:
    std::vector<std::pair<std::string, TemplateRef>> entries_;
};

}  // namespace sl

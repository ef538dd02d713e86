/*
 * Keeps templates in a plain vector searched from the front, so each path appears once.
 */
#include "platform/core/template.h"

namespace sl {

TemplateRef makeTemplate(std::string name, std::function<void(SceneObject&)> build) {
    return std::make_shared<const Template>(Template{std::move(name), std::move(build)});
}

void TemplateLibrary::add(std::string path, TemplateRef tmpl) {
    // A path registered again gets the new template but keeps its old place in loadAll()'s order.
    for (auto& [p, t] : entries_) {
        if (p == path) {
            t = std::move(tmpl);
            return;
        }
    }
    entries_.emplace_back(std::move(path), std::move(tmpl));
}

TemplateRef TemplateLibrary::get(std::string_view path) const {
    for (auto& [p, t] : entries_) {
        if (p == path) return t;
    }
    return nullptr;
}

std::vector<TemplateRef> TemplateLibrary::loadAll(std::string_view folder) const {
    std::string prefix(folder);
    // The prefix ends in exactly one slash: "NPC//" becomes "NPC/", which matches "NPC/A" but not
    // "NPCs/A".
    while (!prefix.empty() && prefix.back() == '/')
        prefix.pop_back();
    prefix += '/';
    std::vector<TemplateRef> out;
    for (auto& [p, t] : entries_) {
        if (p.starts_with(prefix)) out.push_back(t);
    }
    return out;
}

}  // namespace sl

/*
 * Turns an engine's state into JSON and compares two such snapshots. Numbers outside the store
 * become text first, so the player and the enemies are compared as strings, with no tolerance, and
 * the same text serves in the report. The comparison needs no engine, only the two JSON objects,
 * and a field missing from either counts as empty.
 */
#include "app/state_digest.h"

#include <cstdio>

#include "platform/core/engine.h"
#include "platform/kit/enemies/enemy_ai.h"
#include "platform/kit/enemies/enemy_damage.h"
#include "platform/kit/enemies/enemy_roster.h"
#include "platform/kit/kit_scene.h"
#include "platform/kit/player/player_character.h"
#include "platform/store/store.h"

namespace sl::app {
namespace {

// A float widens to double exactly, so 0.1f comes out as 0.100000001. The longest finite result,
// such as -1.23456789e-308, has 16 characters and fits the buffer.
std::string exact(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", v);
    return buffer;
}

std::string place(Vec3 p, float hitPoints) {
    return exact(p.x) + " " + exact(p.y) + " " + exact(p.z) + " hp " + exact(hitPoints);
}

nlohmann::json storeValues() {
    nlohmann::json values = nlohmann::json::object();
    for (const Store::Entry& e : Store::current().entries()) {
        std::visit([&](const auto& v) { values[e.key] = v; }, e.value);
    }
    return values;
}

std::string player(const Engine& engine) {
    SceneObject* o = kitscene::findPlayer(engine);
    // Without a player the field is the text "none"; a player object that has no PlayerCharacter
    // still gives its place, with hp 0.
    if (!o) return "none";
    auto* character = o->getComponent<PlayerCharacter>();
    const Quat q = o->transform().rotation();
    return place(o->transform().position(), character ? character->hitPoints : 0) + " turn " +
           exact(q.x) + " " + exact(q.y) + " " + exact(q.z) + " " + exact(q.w);
}

nlohmann::json enemies(Engine& engine) {
    nlohmann::json list = nlohmann::json::array();
    // The roster's order is kept, and compareLists pairs entries by index: the same enemies in
    // another order count as differences.
    for (EnemyAI* ai : EnemyRoster::of(engine).members()) {
        auto* damage = ai->object().getComponent<EnemyDamage>();
        list.push_back(ai->object().name() + " " +
                       place(ai->transform().position(), damage ? damage->hitPoints : 0));
    }
    return list;
}

void compareLists(const char* what, const nlohmann::json& recorded, const nlohmann::json& replayed,
                  std::vector<std::string>& out) {
    if (recorded.size() != replayed.size()) {
        out.push_back(std::string(what) + " count: " + std::to_string(replayed.size()) +
                      ", recorded " + std::to_string(recorded.size()));
    }
    // Only the shared length is paired. With A, B, C recorded and A, C replayed, the count line
    // comes first, then "enemy 2" shows C against B, and the third has no line of its own.
    for (std::size_t i = 0; i < recorded.size() && i < replayed.size(); ++i) {
        if (recorded[i] != replayed[i]) {
            out.push_back(std::string(what) + " " + std::to_string(i + 1) + ": " +
                          replayed[i].get<std::string>() + ", recorded " +
                          recorded[i].get<std::string>());
        }
    }
}

void compareStore(const nlohmann::json& recorded, const nlohmann::json& replayed,
                  std::vector<std::string>& out) {
    for (const auto& [key, value] : recorded.items()) {
        // This test must come first: operator[] on a const JSON object requires the key to exist.
        if (!replayed.contains(key)) {
            out.push_back("store " + key + ": absent, recorded " + value.dump());
        } else if (replayed[key] != value) {
            out.push_back("store " + key + ": " + replayed[key].dump() + ", recorded " +
                          value.dump());
        }
    }
    // The first pass covered the keys both sides have, so this one reports just the added keys and
    // no key gets two lines.
    for (const auto& [key, value] : replayed.items()) {
        if (!recorded.contains(key))
            out.push_back("store " + key + ": " + value.dump() + ", recorded absent");
    }
}

}  // namespace

nlohmann::json stateDigest(Engine& engine) {
    // Opened before the fields are built, because storeValues takes no engine and reads
    // Store::current().
    Engine::CurrentScope scope(engine);
    return {{"scene", engine.activeSceneName()},
            {"time", exact(engine.clock().time)},
            {"store", storeValues()},
            {"player", player(engine)},
            {"enemies", enemies(engine)}};
}

std::vector<std::string> digestDifferences(const nlohmann::json& recorded,
                                           const nlohmann::json& replayed) {
    std::vector<std::string> out;
    for (const char* field : {"scene", "time", "player"}) {
        if (recorded.value(field, "") != replayed.value(field, "")) {
            out.push_back(std::string(field) + ": " + replayed.value(field, "") + ", recorded " +
                          recorded.value(field, ""));
        }
    }
    compareStore(recorded.value("store", nlohmann::json::object()),
                 replayed.value("store", nlohmann::json::object()), out);
    compareLists("enemy", recorded.value("enemies", nlohmann::json::array()),
                 replayed.value("enemies", nlohmann::json::array()), out);
    return out;
}

}  // namespace sl::app

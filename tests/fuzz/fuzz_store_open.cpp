// The progress store's open path over arbitrary file bytes. Whatever the file holds, opening
// it must not crash, a file moved aside must keep every byte it came with, and a store that
// says it saved must read back what it saved.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/log.h"
#include "platform/store/store.h"

namespace {

namespace fs = std::filesystem;

void require(bool promise) {
    if (!promise) __builtin_trap();
}

const fs::path& folder() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("siegeline-fuzz-store-" + std::to_string(::getpid()));
        fs::create_directories(d);
        // Every broken file is logged as an error; the fuzzer's own output is what matters.
        sl::Log::setEchoLevel(static_cast<sl::LogLevel>(static_cast<int>(sl::LogLevel::Error) + 1));
        return d;
    }();
    return dir;
}

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& dir = folder();
    for (const auto& entry : fs::directory_iterator(dir))
        fs::remove_all(entry.path());
    const fs::path file = dir / sl::Store::kFileName;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));

    bool saved = false;
    {
        sl::Store store(file);
        if (store.movedAside()) require(readBytes(*store.movedAside()) == bytes);
        for (const sl::Store::Entry& e : store.entries())
            require(store.hasKey(e.key));
        store.addInt("Kills", 1);
        store.setString("MODE", "Slum Street");
        saved = store.save();
    }
    sl::Store reopened(file);
    if (saved && !reopened.movedAside()) require(reopened.getString("MODE") == "Slum Street");
    sl::Log::clear();
    return 0;
}

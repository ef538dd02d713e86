#pragma once

#include <memory>
#include <string>
#include <vector>

namespace sl {

// A mono sound in memory, samples in -1..1.
struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<float> samples;

    float length() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f;
    }
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace sl

#pragma once

// GLSL 3.30 core sources of the world renderer.
namespace sl::desktop::shaders {

// Per instance: position and material, rotation quaternion, scale, colour (see Instance).
// The light is worked out per vertex: the shapes are low-poly with flat colours, and without a
// GPU it is the pixels a frame pays for, so the fragment shader only blends and fogs.
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iPlace;
layout(location = 3) in vec4 iRotation;
layout(location = 4) in vec4 iScale;
layout(location = 5) in vec4 iColour;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;   // where the sunlight travels
uniform vec3 uLightColour;      // colour times intensity
uniform vec3 uAmbient;
uniform vec3 uSkyColour;
uniform vec3 uCameraPosition;
uniform vec2 uFog;              // start, end
out vec4 vColour;
out float vFog;

vec3 rotate(vec4 q, vec3 v) {
    vec3 t = 2.0 * cross(q.xyz, v);
    return v + q.w * t + cross(q.xyz, t);
}

void main() {
    vec3 world = iPlace.xyz + rotate(iRotation, aPosition * iScale.xyz);
    gl_Position = uViewProjection * vec4(world, 1.0);
    int material = int(iPlace.w + 0.5);
    vec3 base = iColour.rgb;
    vec3 colour = base;
    if (material <= 1) {
        // Normals scale inversely, so a flattened sphere still shades like a flattened sphere.
        vec3 s = sign(iScale.xyz) * max(abs(iScale.xyz), vec3(1e-4));
        vec3 n = normalize(rotate(iRotation, aNormal / s));
        vec3 toSun = -uLightDirection;
        float diffuse = max(dot(n, toSun), 0.0);
        // Sky light from above, ground bounce from below: sides stay readable in shade.
        vec3 ambient = uAmbient * mix(0.75, 1.15, n.y * 0.5 + 0.5) + uSkyColour * 0.08;
        colour = base * (ambient + uLightColour * diffuse * 0.75);
        if (material == 1) {
            vec3 toEye = normalize(uCameraPosition - world);
            float shine = pow(max(dot(n, normalize(toSun + toEye)), 0.0), 24.0);
            colour += uLightColour * shine * 0.4 * step(0.001, diffuse);
        }
    } else if (material == 2) {
        colour = base * 1.15 + vec3(0.05);
    }
    vColour = vec4(colour, iColour.a);
    float fog = clamp((length(world - uCameraPosition) - uFog.x) / max(uFog.y - uFog.x, 1e-3),
                      0.0, 1.0);
    vFog = material == 2 ? fog * 0.5 : fog;  // lamps and flashes shine through the haze
}
)";

inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec4 vColour;
in float vFog;
uniform vec3 uFogColour;
out vec4 outColour;
void main() {
    outColour = vec4(mix(vColour.rgb, uFogColour, vFog), vColour.a);
}
)";

// The sky: a grid over the whole screen at the far plane, drawn after the opaque world so that
// only the uncovered pixels are filled. The gradient is worked out at the grid's corners and
// blended across each cell: without a GPU a per-pixel sky costs more than the whole world.
inline constexpr const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec2 aNdc;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTanHalf;          // horizontal, vertical
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uFogColour;
uniform vec3 uSunDirection;     // towards the sun
uniform vec3 uSunColour;
out vec3 vColour;

void main() {
    vec3 ray = normalize(uForward + aNdc.x * uTanHalf.x * uRight + aNdc.y * uTanHalf.y * uUp);
    float h = ray.y;
    vec3 colour = h >= 0.0 ? mix(uSkyHorizon, uSkyTop, sqrt(h))
                           // Below the horizon the far ground is lost in the fog.
                           : mix(uSkyHorizon, uFogColour * 0.85, clamp(-h * 6.0, 0.0, 1.0));
    float s = max(dot(ray, uSunDirection), 0.0);
    colour += uSunColour * pow(s, 12.0) * 0.15;
    vColour = colour;
    gl_Position = vec4(aNdc, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vColour;
out vec4 outColour;
void main() {
    outColour = vec4(vColour, 1.0);
}
)";

// Effect strips and billboards: flat coloured, blended, fogged.
inline constexpr const char* kColourVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
uniform mat4 uViewProjection;
out vec4 vColour;
out vec3 vWorld;
void main() {
    vColour = aColour;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kColourFragment = R"(#version 330 core
in vec4 vColour;
in vec3 vWorld;
uniform vec3 uCameraPosition;
uniform vec3 uFogColour;
uniform vec2 uFog;
out vec4 outColour;
void main() {
    float fog = clamp((length(vWorld - uCameraPosition) - uFog.x) / max(uFog.y - uFog.x, 1e-3),
                      0.0, 1.0) * 0.5;
    outColour = vec4(mix(vColour.rgb, uFogColour, fog), vColour.a);
}
)";

}  // namespace sl::desktop::shaders

#pragma once

// GLSL 3.30 core sources of the world renderer.
namespace sl::desktop::shaders {

// The mesh's vertex and the instance's place, rotation, scale and colour (see Instance), and
// the quaternion rotation every instanced vertex shader applies.
#define SL_INSTANCE_INPUTS                        \
    "layout(location = 0) in vec3 aPosition;\n"   \
    "layout(location = 1) in vec3 aNormal;\n"     \
    "layout(location = 2) in vec4 iPlace;\n"      \
    "layout(location = 3) in vec4 iRotation;\n"   \
    "layout(location = 4) in vec4 iScale;\n"      \
    "layout(location = 5) in vec4 iColour;\n"     \
    "vec3 rotate(vec4 q, vec3 v) {\n"             \
    "    vec3 t = 2.0 * cross(q.xyz, v);\n"       \
    "    return v + q.w * t + cross(q.xyz, t);\n" \
    "}\n"

// Per instance: position and material, rotation quaternion, scale, colour (see Instance).
// The light is worked out per vertex: the shapes are low-poly with flat colours, and without a
// GPU it is the pixels a frame pays for, so the fragment shader only blends and fogs.
inline constexpr const char* kMeshVertex = "#version 330 core\n" SL_INSTANCE_INPUTS R"(
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;   // where the sunlight travels
uniform vec3 uLightColour;      // colour times intensity
uniform vec3 uAmbient;
uniform vec3 uSkyColour;
uniform vec3 uCameraPosition;
uniform vec2 uFog;              // start, end
out vec4 vColour;
out float vFog;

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

// The textured, shadowed look (medium and high quality). The sun's light is worked out per
// pixel, so that the shadow map and the detail normal can shape it; ambient sky light and the
// flash of a shot stay per vertex. The shader source starts with the program's defines:
//   TAPS        1, 4 or 9 soft shadow taps (each one blends four depth tests).
inline constexpr const char* kLitVertex = SL_INSTANCE_INPUTS R"(
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;     // world to shadow-map texture space, 0..1
uniform float uShadowOffset;    // metres a receiver moves out along its normal
uniform vec3 uAmbient;
uniform vec3 uSkyColour;
uniform vec3 uCameraPosition;
uniform vec2 uFog;              // start, end
uniform vec4 uFlash;            // a shot's or a blast's light: position, reach (0: none)
uniform vec3 uFlashColour;
uniform float uShapeBottom;     // the unit shape's lowest y
out vec4 vBase;
out vec3 vAmbient;
out vec3 vNormal;
out vec3 vShadow;
out vec3 vLocal;                // position on the shape in metres (the texture follows it)
out vec3 vTangentU;
out vec3 vTangentV;
out vec3 vToEye;
out float vFog;
out float vContact;             // 0 where the shape meets what it stands on, 1 well above
flat out int vMaterial;
flat out int vSurface;
flat out int vAxis;

void main() {
    vec3 world = iPlace.xyz + rotate(iRotation, aPosition * iScale.xyz);
    gl_Position = uViewProjection * vec4(world, 1.0);
    vMaterial = int(iPlace.w + 0.5);
    vSurface = int(iScale.w + 0.5);
    vec3 s = sign(iScale.xyz) * max(abs(iScale.xyz), vec3(1e-4));
    vec3 n = normalize(rotate(iRotation, aNormal / s));
    vNormal = n;
    vBase = iColour;
    vec3 ambient = uAmbient * mix(0.75, 1.15, n.y * 0.5 + 0.5) + uSkyColour * 0.08;
    if (uFlash.w > 0.0) {
        vec3 d = uFlash.xyz - world;
        float reach = max(1.0 - length(d) / uFlash.w, 0.0);
        ambient += uFlashColour * reach * reach * (0.35 + 0.65 * max(dot(n, normalize(d)), 0.0));
    }
    vAmbient = ambient;
    vShadow = (uShadowMatrix * vec4(world + n * uShadowOffset, 1.0)).xyz;
    // The texture is laid on along the face's main axis in the shape's own metres, so a
    // stretched box keeps square bricks and a walking soldier keeps his cloth.
    vLocal = aPosition * abs(iScale.xyz);
    vec3 a = abs(aNormal);
    vAxis = a.x >= a.y && a.x >= a.z ? 0 : (a.y >= a.z ? 1 : 2);
    vec3 u = vAxis == 0 ? vec3(0, 0, 1) : vec3(1, 0, 0);
    vec3 v = vAxis == 1 ? vec3(0, 0, 1) : vec3(0, 1, 0);
    vTangentU = rotate(iRotation, u);
    vTangentV = rotate(iRotation, v);
    vToEye = uCameraPosition - world;
    float lift = (aPosition.y - uShapeBottom) * abs(iScale.y);
    vContact = abs(iScale.y) > 0.5 ? clamp(lift / 0.35, 0.0, 1.0) : 1.0;
    float fog = clamp((length(world - uCameraPosition) - uFog.x) / max(uFog.y - uFog.x, 1e-3),
                      0.0, 1.0);
    vFog = vMaterial == 2 ? fog * 0.5 : fog;
}
)";

inline constexpr const char* kLitFragment = R"(
in vec4 vBase;
in vec3 vAmbient;
in vec3 vNormal;
in vec3 vShadow;
in vec3 vLocal;
in vec3 vTangentU;
in vec3 vTangentV;
in vec3 vToEye;
in float vFog;
in float vContact;
flat in int vMaterial;
flat in int vSurface;
flat in int vAxis;
uniform sampler2DArray uSurfaces;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;     // one texel of the map in its 0..1 space
uniform float uTile[11];        // repeats per metre, per surface
uniform vec3 uLightDirection;
uniform vec3 uLightColour;
uniform vec3 uFogColour;
out vec4 outColour;

float sunShadow() {
    vec3 p = vShadow;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float d = uShadowTexel;
#if TAPS == 9
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(uShadowMap, p + vec3(x * d, y * d, 0.0));
    float lit = sum / 9.0;
#elif TAPS == 1
    float lit = texture(uShadowMap, p);
#else
    float lit = 0.25 * (texture(uShadowMap, p + vec3(-0.5 * d, -0.5 * d, 0.0)) +
                        texture(uShadowMap, p + vec3(0.5 * d, -0.5 * d, 0.0)) +
                        texture(uShadowMap, p + vec3(-0.5 * d, 0.5 * d, 0.0)) +
                        texture(uShadowMap, p + vec3(0.5 * d, 0.5 * d, 0.0)));
#endif
    // Towards the edge of the covered range the shadow gives way rather than stop at a line.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    return mix(1.0, lit, clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0));
}

void main() {
    vec3 colour = vBase.rgb;
    if (vMaterial <= 1) {
        vec3 n = normalize(vNormal);
        float shade = 1.0;
        if (vSurface > 0) {
            vec2 uv = vAxis == 0 ? vLocal.zy : (vAxis == 1 ? vLocal.xz : vLocal.xy);
            vec4 t = texture(uSurfaces, vec3(uv * uTile[vSurface], float(vSurface)));
            shade = t.r * 2.0;
            vec2 tilt = t.gb * 2.0 - 1.0;
            n = normalize(n + (vTangentU * tilt.x + vTangentV * tilt.y) * 0.6);
        }
        vec3 toSun = -uLightDirection;
        float diffuse = max(dot(n, toSun), 0.0);
        float sun = diffuse > 0.0 ? sunShadow() : 1.0;
        float contact = mix(0.55, 1.0, vContact);
        colour = vBase.rgb * shade * (vAmbient * contact + uLightColour * diffuse * 0.75 * sun);
        if (vMaterial == 1) {
            float shine = pow(max(dot(n, normalize(toSun + normalize(vToEye))), 0.0), 24.0);
            colour += uLightColour * shine * 0.4 * sun * step(0.001, diffuse);
        }
    } else if (vMaterial == 2) {
        colour = vBase.rgb * 1.15 + vec3(0.05);
    }
    outColour = vec4(mix(colour, uFogColour, vFog), vBase.a);
}
)";

// The sun's depth pass: where each caster is, seen from the sun.
inline constexpr const char* kDepthVertex = "#version 330 core\n" SL_INSTANCE_INPUTS R"(
uniform mat4 uViewProjection;
void main() {
    vec3 world = iPlace.xyz + rotate(iRotation, aPosition * iScale.xyz);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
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

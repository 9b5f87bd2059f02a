/*
 * Holds the GLSL text of four programs and turns a ProgramKind into a linked GL program. World
 * programs are assembled from pieces: version line, the frame block with its swell functions,
 * shared fragment helpers for the fragment stage, then the stage's own main. Sky and UI sources
 * stand alone behind the version line. World shading decodes authored colours to linear, shades
 * and fogs them, and encodes once at the end, while UI colours pass through untouched.
 * BuildProgram selects the sources, compiles and links them, and needs a current GL context.
 */
#include "engine/render/gl/gl_shaders.h"

#include <vector>

namespace hex::gl {
namespace {

// Colours arrive as authored (display-encoded) values; lighting and fog are computed on
// linear values and the result is encoded again at the end. A plain 2.2 power is close
// enough to the exact curve for a game look and cheap on a software rasteriser.
constexpr const char* k_frameBlock = R"(
layout(std140) uniform Frame {
    mat4 uViewProj;
    vec4 uCameraPos;      // xyz, w: time in seconds (wraps every hour)
    vec4 uAmbientSky;     // rgb linear
    vec4 uAmbientEquator;
    vec4 uAmbientGround;
    vec4 uFogColor;       // rgb linear, w: 1 when fog is on
    vec4 uFogParams;      // start, end, density, mode (1 linear, 2 exp, 3 exp2)
    vec4 uLightDir[4];    // towards the light
    vec4 uLightColor[4];  // rgb linear times intensity
    vec4 uPointPos[4];    // xyz, w: range
    vec4 uPointColor[4];
    ivec4 uCounts;        // directional lights, point lights
};

// Water: two crossing swells over the world xz plane. The vertices rise and fall with them
// and the fragments take the normal of the exact surface, so a coarse grid still shades as
// smooth waves.
uniform vec4 uWave;  // amplitude, wavelength, speed, 0: off

// Height offset, then the slope along x and z, at a point of the plane.
vec3 Swell(vec2 xz) {
    float k = 6.2831853 / max(uWave.y, 0.001);
    float t = uCameraPos.w * uWave.z;
    vec2 d1 = vec2(0.8, 0.6), d2 = vec2(-0.45, 0.9);
    float p1 = dot(xz, d1) * k + t;
    float p2 = dot(xz, d2) * k * 1.7 + t * 1.3;
    float a2 = uWave.x * 0.45;
    vec2 slope = d1 * (uWave.x * k * cos(p1)) + d2 * (a2 * k * 1.7 * cos(p2));
    return vec3(uWave.x * sin(p1) + a2 * sin(p2), slope);
}
vec3 SwellNormal(vec3 swell) { return vec3(-swell.y, 1.0, -swell.z); }
)";

// Serves both lit and unlit programs, so the attribute locations here must match the k_attr
// constants in the header. The model and normal matrices arrive as columns in instance attributes,
// which lets one draw place many objects. The swell is sampled at the world xz before the height
// is added, and only y moves, so the fragment stage can evaluate the same swell again from
// vWorld.xz. Vertex colour is linearised here, before interpolation, while alpha stays as it is.
// The normal is left unnormalised because the lit fragment stage normalises it.
constexpr const char* k_worldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec3 aNormal0;
layout(location = 9) in vec3 aNormal1;
layout(location = 10) in vec3 aNormal2;

uniform vec4 uMainTexST;

out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    mat3 normalMat = mat3(aNormal0, aNormal1, aNormal2);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 normal = normalMat * aNormal;
    if (uWave.x > 0.0) {
        vec3 swell = Swell(world.xz);
        world.y += swell.x;
        normal = SwellNormal(swell);
    }
    vWorld = world.xyz;
    vNormal = normal;
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
    vColor = vec4(pow(aColor.rgb, vec3(2.2)), aColor.a);
    gl_Position = uViewProj * world;
}
)";

// Pasted between the frame block and a world fragment main, which calls BaseColor first, then
// ApplyFog, then Encode. uColor must already be linear, whereas texels are decoded here. In
// ApplyFog, f is the share of surface colour that remains: linear fog from 10 to 50 at distance 20
// gives (50 - 20) / 40 = 0.75, so a quarter is fog. When the end is not beyond the start, a hard
// step at the start avoids dividing by zero or a negative span. Encode clamps below at zero
// because pow of a negative base is undefined in GLSL.
constexpr const char* k_commonFragment = R"(
uniform vec4 uColor;      // rgb linear
uniform sampler2D uMainTex;
uniform int uHasTexture;
uniform float uCutoff;    // < 0: no alpha test

in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;

vec4 BaseColor() {
    vec4 c = uColor * vColor;
    if (uHasTexture != 0) {
        vec4 t = texture(uMainTex, vUv);
        c *= vec4(pow(t.rgb, vec3(2.2)), t.a);
    }
    if (c.a < uCutoff) discard;
    return c;
}

vec3 ApplyFog(vec3 color) {
    if (uFogColor.w < 0.5) return color;
    float d = length(vWorld - uCameraPos.xyz);
    float f;
    if (uFogParams.w < 1.5) {
        f = uFogParams.y > uFogParams.x ? clamp((uFogParams.y - d) / (uFogParams.y - uFogParams.x), 0.0, 1.0)
                                        : (d < uFogParams.x ? 1.0 : 0.0);
    } else if (uFogParams.w < 2.5) {
        f = exp(-uFogParams.z * d);
    } else {
        float x = uFogParams.z * d;
        f = exp(-x * x);
    }
    return mix(uFogColor.rgb, color, f);
}

vec4 Encode(vec3 linear, float alpha) { return vec4(pow(max(linear, vec3(0.0)), vec3(1.0 / 2.2)), alpha); }
)";

// The normal is flipped on back faces so that two-sided geometry is lit from the side being
// viewed. Ambient runs from the equator colour to sky or ground by n.y. Glossiness maps to an
// exponent of 2 to 2048: 0.5 gives exp2(6) = 64. Point light falloff is the squared remaining
// share of the range, so at 5 units with range 10 it is 0.5 * 0.5 = 0.25, reaching zero at the
// range itself. Highlights need a positive ndl, which keeps them off surfaces facing away from the
// light. Specular is added outside the base colour, so a dark surface can still shine.
constexpr const char* k_litFragment = R"(
uniform vec4 uSpecular;   // rgb strength (linear), w: glossiness 0..1

void main() {
    vec4 base = BaseColor();
    vec3 n = normalize(uWave.x > 0.0 ? SwellNormal(Swell(vWorld.xz)) : vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = normalize(uCameraPos.xyz - vWorld);
    vec3 ambient = n.y >= 0.0 ? mix(uAmbientEquator.rgb, uAmbientSky.rgb, n.y)
                              : mix(uAmbientEquator.rgb, uAmbientGround.rgb, -n.y);
    vec3 diffuse = vec3(0.0);
    vec3 specular = vec3(0.0);
    float shininess = exp2(uSpecular.w * 10.0 + 1.0);
    for (int i = 0; i < uCounts.x; ++i) {
        vec3 l = uLightDir[i].xyz;
        float ndl = max(dot(n, l), 0.0);
        diffuse += uLightColor[i].rgb * ndl;
        if (ndl > 0.0) specular += uLightColor[i].rgb * pow(max(dot(n, normalize(l + toEye)), 0.0), shininess);
    }
    for (int i = 0; i < uCounts.y; ++i) {
        vec3 d = uPointPos[i].xyz - vWorld;
        float dist = length(d);
        float range = max(uPointPos[i].w, 0.001);
        float fall = clamp(1.0 - dist / range, 0.0, 1.0);
        fall *= fall;
        vec3 l = d / max(dist, 0.0001);
        float ndl = max(dot(n, l), 0.0);
        diffuse += uPointColor[i].rgb * ndl * fall;
        if (ndl > 0.0) specular += uPointColor[i].rgb * fall * pow(max(dot(n, normalize(l + toEye)), 0.0), shininess);
    }
    vec3 color = base.rgb * (ambient + diffuse) + specular * uSpecular.rgb;
    fragColor = Encode(ApplyFog(color), base.a);
}
)";

// Shares the alpha test, fog and encoding with the lit program but reads neither normals nor
// lights.
constexpr const char* k_unlitFragment = R"(
void main() {
    vec4 base = BaseColor();
    fragColor = Encode(ApplyFog(base.rgb), base.a);
}
)";

// A full-screen triangle; the view ray of each pixel picks the gradient.
constexpr const char* k_skyVertex = R"(
uniform mat4 uInverseViewProj;
out vec3 vDirection;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vec4 nearPoint = uInverseViewProj * vec4(p, -1.0, 1.0);
    vec4 farPoint = uInverseViewProj * vec4(p, 1.0, 1.0);
    vDirection = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The interpolated ray is normalised per pixel because its length varies across the screen. The
// exponent bends the blend away from the horizon: with 0.5, a ray at y = 0.25 is already halfway
// to the top colour. It must be above 0, as pow(0, 0) at the horizon is undefined.
constexpr const char* k_skyFragment = R"(
uniform vec4 uSkyTop;      // linear
uniform vec4 uSkyHorizon;
uniform vec4 uSkyBottom;
uniform float uExponent;
in vec3 vDirection;
out vec4 fragColor;
void main() {
    float y = normalize(vDirection).y;
    vec3 c = y >= 0.0 ? mix(uSkyHorizon.rgb, uSkyTop.rgb, pow(y, uExponent))
                      : mix(uSkyHorizon.rgb, uSkyBottom.rgb, pow(-y, uExponent));
    fragColor = vec4(pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)), 1.0);
}
)";

// UI vertices are screen pixels; colours stay as authored (the UI is drawn over the
// encoded world image).
constexpr const char* k_uiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* k_uiFragment = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Returns a shader the caller must delete, or 0 after freeing it and putting the stage name and
// the driver's log in error, which may be null.
GLuint Compile(GLenum stage, const std::string& source, std::string* error) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed char, so log.data() is a valid empty string even when the driver
        // reports no log.
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        if (error) *error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// Lit and Unlit both take the default branch; their difference lies wholly in the fragment stage.
const char* VertexSource(ProgramKind kind) {
    switch (kind) {
    case ProgramKind::Sky: return k_skyVertex;
    case ProgramKind::UI: return k_uiVertex;
    default: return k_worldVertex;
    }
}

const char* FragmentSource(ProgramKind kind) {
    switch (kind) {
    case ProgramKind::Lit: return k_litFragment;
    case ProgramKind::Unlit: return k_unlitFragment;
    case ProgramKind::Sky: return k_skyFragment;
    case ProgramKind::UI: return k_uiFragment;
    }
    // Reached only by a value outside the enumerators, since the switch returns for each of them.
    return k_unlitFragment;
}

GLuint BuildProgram(ProgramKind kind, std::string* error) {
    const bool world = kind == ProgramKind::Lit || kind == ProgramKind::Unlit;
    // GLSL requires #version ahead of all other code, so it is added once here and the pieces must
    // not carry their own.
    const std::string header = "#version 330 core\n";
    std::string vertex = header, fragment = header;
    if (world) {
        vertex += k_frameBlock;
        // Both stages get the same block text because the linker rejects a uniform block whose
        // declarations differ between stages. It also has to precede the common helpers, which
        // read its fog and camera members.
        fragment += std::string(k_frameBlock) + k_commonFragment;
    }
    vertex += VertexSource(kind);
    fragment += FragmentSource(kind);

    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        // The vertex shader already exists at this point and would leak without this.
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it together with the program, so this
    // covers the failed link below as well.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(program, length, nullptr, log.data());
        if (error) *error = std::string("link: ") + log.data();
        glDeleteProgram(program);
        return 0;
    }
    if (world) {
        // GLSL 3.30 has no binding qualifier for blocks, so the binding point is set after
        // linking. The index is invalid when the linker dropped the block as unused.
        const GLuint block = glGetUniformBlockIndex(program, "Frame");
        if (block != GL_INVALID_INDEX) glUniformBlockBinding(program, block, k_frameBlockBinding);
    }
    return program;
}

}  // namespace hex::gl

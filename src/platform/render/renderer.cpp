// The 3D renderer. Per frame: gather the enabled mesh renderers each camera sees
// into reused lists, sort, and issue one draw per renderer with only the
// uniforms that changed. Nothing here allocates once the lists have grown.
#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <unordered_map>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/anim/particles.h"
#include "platform/core/log.h"
#include "platform/object/engine.h"
#include "platform/object/game_object.h"
#include "platform/object/layers.h"
#include "platform/render/camera.h"
#include "platform/render/gl.h"
#include "platform/render/ground_shadows.h"
#include "platform/render/render_settings.h"
#include "platform/render/ui_renderer.h"
#include "platform/core/screen.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace zv {

namespace gl {

// Compiles one shader from three joined pieces. GLSL wants the #version line before anything else,
// so the header comes first, then the defines that choose a variant, then the shared body. Returns
// 0 after logging a failure, and 0 is not a name GL gives to a shader.
static GLuint Compile(GLenum type, const char* defines, const char* body) {
#ifdef ZV_GLES
  const char* header = "#version 300 es\nprecision highp float;\n";
#else
  const char* header = "#version 330 core\n";
#endif
  const char* parts[3] = {header, defines, body};
  GLuint s = glCreateShader(type);
  glShaderSource(s, 3, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // The log is cut to what fits in the buffer; the zero fill keeps it a valid string even if GL
    // writes nothing.
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    LogWarning(std::string("renderer: shader did not compile: ") + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Both stages get the same defines, so their in and out variables agree for the chosen variant.
// Returns 0 when a stage does not compile or the link fails; Init takes that as the end of its
// start-up.
GLuint BuildProgram(const char* vertexBody, const char* fragmentBody, const char* defines) {
  // Both stages are compiled before either is checked, so when both are broken both errors reach
  // the log.
  GLuint vs = Compile(GL_VERTEX_SHADER, defines, vertexBody), fs = Compile(GL_FRAGMENT_SHADER, defines, fragmentBody);
  if (!vs || !fs) return 0;
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // The shaders are still attached, so this only marks them: GL frees them when the program itself
  // is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    LogWarning(std::string("renderer: program did not link: ") + log);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace gl

namespace {

// Two triangles of the quad centred on c and spanned by the half-axes a and b,
// its corners mapped to the texture's corners.
void PushQuad(std::vector<Vertex>& out, Vec3 c, Vec3 a, Vec3 b, Vec3 normal, uint32_t color) {
  const Vertex v0{c - a - b, normal, {0, 0}, color}, v1{c + a - b, normal, {1, 0}, color};
  const Vertex v2{c + a + b, normal, {1, 1}, color}, v3{c - a + b, normal, {0, 1}, color};
  for (const Vertex* v : {&v0, &v1, &v2, &v0, &v2, &v3}) out.push_back(*v);
}

// One source, three programs chosen by defines: untextured (most meshes), TEXTURED
// and SKY. On software GL a branch on a uniform still runs both sides for every
// vertex and pixel, so the texture fetch and the sky's trigonometry live only in
// the programs that need them.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProj;
out vec4 vColor;
#ifdef SKY
uniform vec4 uSkyTop;
uniform vec4 uSkyHorizon;
void main() {
  vec4 view = uView * (uModel * vec4(aPos, 1.0));
  // At the far plane (z = w), so only pixels nothing else covered are shaded.
  gl_Position = (uProj * view).xyww;
  // The gradient and soft cloud bands, per vertex: cheap on software GL, and the
  // dome is fine enough that it does not show.
  vec3 d = normalize(aPos);
  vec3 col = mix(uSkyHorizon.rgb, uSkyTop.rgb, smoothstep(-0.02, 0.55, d.y));
  float az = atan(d.z, d.x);
  float band = smoothstep(0.05, 0.18, d.y) * (1.0 - smoothstep(0.3, 0.55, d.y));
  float cloud = 0.5 + 0.5 * sin(az * 7.0 + 2.0 * sin(az * 3.0));
  cloud = smoothstep(0.55, 0.95, cloud) * band;
  vColor = vec4(mix(col, vec3(1.0), cloud * 0.65), 1.0);
}
#else
uniform mat3 uNormalMat;
uniform vec4 uCurve;      // x bend, y bend, x bias, y bias
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uBrightness;
uniform int uMode;        // 0 lit, 1 unlit
uniform vec2 uFog;        // start, end (end <= start: no fog)
out float vFog;
#ifdef TEXTURED
out vec2 vUV;
#endif
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vec4 view = uView * world;
  float depth = -view.z;
#ifdef TEXTURED
  vUV = aUV;
#endif
  float dx = max(0.0, depth - uCurve.z);
  float dy = max(0.0, depth - uCurve.w);
  view.x += uCurve.x * dx * dx * 0.001;
  view.y += uCurve.y * dy * dy * 0.001;
  gl_Position = uProj * view;
  vec4 c = aColor * uColor;
  if (uMode == 0) {
    vec3 n = normalize(uNormalMat * aNormal);
    float diffuse = max(dot(n, uToLight), 0.0);
    c.rgb = c.rgb * (uAmbient + uLightColor * diffuse);
  }
  c.rgb = (c.rgb + uEmission) * uBrightness;
  vColor = c;
  vFog = uFog.y > uFog.x ? clamp((depth - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0) : 0.0;
}
#endif
)";

// Fog is mixed in after the texture and changes only the colour, so a faded pixel keeps its alpha.
// The sky variant reads neither fog nor texture and passes the vertex colour through.
const char* kFragment = R"(
in vec4 vColor;
out vec4 fragColor;
#ifdef SKY
void main() { fragColor = vColor; }
#else
in float vFog;
uniform vec3 uFogColor;
#ifdef TEXTURED
in vec2 vUV;
uniform sampler2D uTex;
#endif
void main() {
  vec4 c = vColor;
#ifdef TEXTURED
  c *= texture(uTex, vUV);
#endif
  c.rgb = mix(c.rgb, uFogColor, vFog);
  fragColor = c;
}
#endif
)";

// The programs, by index.
enum ProgramKind { kPlain = 0, kTextured = 1, kSky = 2, kProgramCount = 3 };
// Indexed by ProgramKind, so the order here must follow the enum. Each define ends its own line
// because the shader body is joined straight on after it.
const char* kProgramDefines[kProgramCount] = {"", "#define TEXTURED 1\n", "#define SKY 1\n"};

// One draw call to come. The pointers are borrowed for the pass of one camera; RenderCamera
// empties and refills the lists for the next.
struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  // Identity unless set: AddBatches leaves it so, because a merged mesh already holds world
  // positions.
  glm::mat4 model{1.0f};
  // Distance along the camera's forward axis to the centre of the bounds, not the straight-line
  // distance. It serves only to sort the draws.
  float depth = 0;
  float brightness = 1;
};

// What a camera can see, in view space (looking along -z), with the curved-world
// bend the vertex shader applies, so culling never drops a bent object that shows.
struct ViewVolume {
  // tanX and tanY are the tangents of half the horizontal and vertical view angles. With a 60
  // degree vertical field and an aspect of 2, tanY is about 0.577 and tanX about 1.155.
  float tanX = 1, tanY = 1, nearPlane = 0.3f, farPlane = 1000;
  glm::vec4 curve{0.0f};  // x bend, y bend, x bias, y bias

  // The same formula as in kVertex; the two must change together or culling will disagree with
  // what is drawn. With bend 2, bias 10 and depth 60 the shift is 2 * 50 * 50 * 0.001 = 5 units.
  static float Bend(float bend, float bias, float depth) {
    float d = std::max(0.0f, depth - bias);
    return bend * d * d * 0.001f;
  }
  // False only when a sphere (centre in view space) lies wholly outside.
  bool MayShow(glm::vec3 c, float r) const {
    // View space looks along -z, so a point in front of the camera has a positive depth.
    float depth = -c.z;
    // The bend moves x and y only, so depth can be tested before it is applied.
    if (depth + r < nearPlane || depth - r > farPlane) return false;
    // The bend moves the sphere's points by different amounts across its depth
    // range; it is convex in depth, so the extremes are at the two ends.
    float bx = Bend(curve.x, curve.z, depth), by = Bend(curve.y, curve.w, depth);
    // The largest sideways shift relative to the centre. With bend 2, bias 10, depth 60 and radius
    // 10 the shifts are 3.2, 5 and 7.2 from the near end to the far end, so ex is 2.2.
    float ex = std::max(std::fabs(Bend(curve.x, curve.z, depth + r) - bx), std::fabs(Bend(curve.x, curve.z, depth - r) - bx));
    float ey = std::max(std::fabs(Bend(curve.y, curve.w, depth + r) - by), std::fabs(Bend(curve.y, curve.w, depth - r) - by));
    // Adding both spreads to the radius errs towards keeping: an object just outside may be drawn,
    // but one that shows is not dropped.
    float rr = r + ex + ey;
    float x = c.x + bx, y = c.y + by;
    // Distances to the four side planes through the eye.
    float nx = std::sqrt(1 + tanX * tanX), ny = std::sqrt(1 + tanY * tanY);
    // Dividing by nx turns the offset into a true distance from the slanted plane. With tanX 1,
    // depth 10 and x 14 it is 4 / 1.414, about 2.83: a radius of 2 is culled and one of 3 is kept.
    if ((x - depth * tanX) / nx > rr || (-x - depth * tanX) / nx > rr) return false;
    if ((y - depth * tanY) / ny > rr || (-y - depth * tanY) / ny > rr) return false;
    return true;
  }
};

// Builds translation * rotation * scale, so a vertex is scaled first, then turned, then moved.
// Note that the glm quaternion constructor takes w first.
glm::mat4 ModelMatrix(const Transform& t) {
  Vec3 p = t.position();
  Quat q = t.rotation();
  Vec3 s = t.lossyScale();
  glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(p.x, p.y, p.z));
  m *= glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
  return glm::scale(m, glm::vec3(s.x, s.y, s.z));
}

}  // namespace

struct Renderer::Impl {
  // A program with its uniform locations (-1 where the variant lacks one) and the
  // values last set on it, to skip redundant calls.
  struct Program {
    GLuint id = 0;
    GLint model = -1, normalMat = -1, view = -1, proj = -1, curve = -1, toLight = -1, lightColor = -1, ambient = -1,
          color = -1, emission = -1, brightness = -1, mode = -1, fog = -1, tex = -1, fogColor = -1, skyTop = -1,
          skyHorizon = -1;
    const Material* boundMaterial = nullptr;
    float boundBrightness = -1;
    int boundMode = -1;
    bool boundFog = true;
  };
  Program programs[kProgramCount];
  // -1 means unknown and makes the next Use call glUseProgram. Code that binds a program by other
  // means must set it back to -1.
  int currentProgram = -1;
  GLuint whiteTexture = 0;
  GLuint particleTexture = 0;
  std::shared_ptr<Mesh> skyMesh;
  GLuint particleVao = 0, particleVbo = 0;
  // An upper limit as well as a size: RenderCamera stops adding quads to a pass when six more
  // vertices would not fit.
  size_t particleCapacity = 0;  // vertices
  std::vector<Vertex> particleVerts;
  std::vector<DrawItem> opaque, transparent;
  // A copy that DrawFrame sorts, so the list held by Camera keeps its own order.
  std::vector<Camera*> cameras;
  // Names queued by ReleaseMesh and ReleaseTarget. DrawFrame deletes them in one go before it
  // draws, so releasing makes no GL call at that moment.
  std::vector<unsigned> deadBuffers, deadArrays, deadFramebuffers, deadTextures, deadRenderbuffers;
  // The version of each sprite's pixels that was last uploaded. TextureFor compares it with the
  // sprite's own version, and Shutdown walks it to find the textures to forget.
  std::unordered_map<const Sprite*, int> spriteVersions;
  UIRenderer ui;

  // Static batching. A renderer whose world matrix, mesh, material and layer
  // have not changed for kStillFrames frames is merged, in world space, with the
  // others of its material, layer and ground cell into one mesh drawn by one
  // call. The merged mesh is rebuilt only when its member set changes.
  struct Still {
    // Compared exactly with the current matrix, so even the slightest movement starts the count
    // again. It is also the matrix AddBatches merges with.
    glm::mat4 model{1.0f};
    const Mesh* mesh = nullptr;
    int meshVersion = -1;
    const Material* material = nullptr;
    int layer = 0;
    // Zero when first seen or changed, then one more for each unchanged frame. An object that
    // never moves is drawn alone for three frames and is first batched on the fourth.
    int stillFrames = 0;
    // Stops a second camera in the same frame from counting the renderer twice, and tells
    // DrawFrame which entries have gone stale.
    int seenFrame = -1;
  };
  // What the members of a batch must share. The material and layer fix the uniforms of the draw;
  // the ground cell keeps a batch small enough in extent for culling to be of use.
  struct BatchKey {
    const Material* material = nullptr;
    int layer = 0, cellX = 0, cellZ = 0;
    bool operator==(const BatchKey& o) const {
      return material == o.material && layer == o.layer && cellX == o.cellX && cellZ == o.cellZ;
    }
    // The order itself carries no meaning. It only has to be consistent, so that sorting brings
    // equal keys together.
    bool operator<(const BatchKey& o) const {
      if (material != o.material) return material < o.material;
      if (layer != o.layer) return layer < o.layer;
      if (cellX != o.cellX) return cellX < o.cellX;
      return cellZ < o.cellZ;
    }
  };
  struct BatchKeyHash {
    size_t operator()(const BatchKey& k) const {
      size_t h = std::hash<const void*>()(k.material);
      h = h * 31 + static_cast<size_t>(k.layer);
      // The offset keeps cells near the origin positive through the cast: cell -1 becomes 4095.
      // Cells further out wrap around, which is still a valid hash because equality is decided by
      // operator==.
      h = h * 1000003u + static_cast<size_t>(k.cellX + 4096);
      return h * 1000003u + static_cast<size_t>(k.cellZ + 4096);
    }
  };
  struct Candidate {
    BatchKey key;
    const MeshRenderer* renderer = nullptr;
    // Points into the `still` map. An unordered_map keeps its elements in place when it grows, so
    // entries added later in the gather loop do not disturb it; entries are erased only at the
    // start of DrawFrame.
    const Still* still = nullptr;
    float distance = 0;  // from the camera, for near-to-far order inside the batch
  };
  struct Batch {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    // A hash of the members in drawing order. AddBatches also checks for an empty mesh, so a new
    // batch is built whatever this starts as.
    uint64_t signature = 0;
    int seenFrame = -1;
  };
  static constexpr int kStillFrames = 3;
  // In world units along x and z. A centre at x = -5 falls in cell -1 and one at x = 85 in cell 2.
  static constexpr float kCellSize = 40;
  std::unordered_map<const MeshRenderer*, Still> still;
  std::unordered_map<BatchKey, Batch, BatchKeyHash> batches;
  std::vector<Candidate> candidates;
  // Advanced only by DrawFrame, so all the cameras it draws share one number.
  int frame = 0;

  // Makes a program current and returns its record. glUniform calls act on the current program, so
  // call this before setting any uniform through the record.
  Program& Use(int kind) {
    if (kind != currentProgram) {
      glUseProgram(programs[kind].id);
      currentProgram = kind;
    }
    return programs[kind];
  }
};

Renderer& Renderer::Get() {
  // Never destroyed: meshes and render targets held by the engine's scenes, or by
  // statics made before it, still hand back their GL objects while the process exits.
  static Renderer* r = new Renderer();
  return *r;
}

// The attributes of a Vertex as the shaders read them (locations 0-3), on the bound
// vertex array and buffer: the meshes and the particle stream share the layout.
static void SetVertexLayout() {
  // The vertex array remembers the buffer that is bound at each glVertexAttribPointer call, so
  // both must be bound before this runs.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  // Four bytes per colour, normalised by GL_TRUE: a byte of 255 reaches the shader as 1.0 and 51
  // as 0.2.
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
}

// Blocks until GL has carried out everything issued so far.
void Renderer::FinishCommands() {
  if (ready_) glFinish();
}

// Calling it again while running does nothing. If a program or the UI renderer fails to start,
// Shutdown takes down what was built, and a later call can try again.
bool Renderer::Init() {
  if (ready_) return true;
  // A new number for the new context. Meshes and render targets stamped with an older one are then
  // known to hold dead GL names, and their objects are created afresh when next drawn.
  ++context_;
  impl_ = new Impl();
  Impl& m = *impl_;
  for (int k = 0; k < kProgramCount; ++k) {
    Impl::Program& pr = m.programs[k];
    pr.id = gl::BuildProgram(kVertex, kFragment, kProgramDefines[k]);
    if (!pr.id) {
      Shutdown();
      return false;
    }
    GLuint p = pr.id;
    // A name the variant does not have gives -1, and GL ignores a glUniform call on -1. That is
    // why one lookup list and one drawing path can serve the different programs.
    pr.model = glGetUniformLocation(p, "uModel");
    pr.normalMat = glGetUniformLocation(p, "uNormalMat");
    pr.view = glGetUniformLocation(p, "uView");
    pr.proj = glGetUniformLocation(p, "uProj");
    pr.curve = glGetUniformLocation(p, "uCurve");
    pr.toLight = glGetUniformLocation(p, "uToLight");
    pr.lightColor = glGetUniformLocation(p, "uLightColor");
    pr.ambient = glGetUniformLocation(p, "uAmbient");
    pr.color = glGetUniformLocation(p, "uColor");
    pr.emission = glGetUniformLocation(p, "uEmission");
    pr.brightness = glGetUniformLocation(p, "uBrightness");
    pr.mode = glGetUniformLocation(p, "uMode");
    pr.fog = glGetUniformLocation(p, "uFog");
    pr.tex = glGetUniformLocation(p, "uTex");
    pr.fogColor = glGetUniformLocation(p, "uFogColor");
    pr.skyTop = glGetUniformLocation(p, "uSkyTop");
    pr.skyHorizon = glGetUniformLocation(p, "uSkyHorizon");
  }

  // A white pixel for untextured draws, and a soft round dot for particles.
  uint32_t white = 0xffffffffu;
  glGenTextures(1, &m.whiteTexture);
  glBindTexture(GL_TEXTURE_2D, m.whiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
  // GL's default minifying filter expects mipmaps. With only one level uploaded, the texture would
  // be incomplete without a filter like this one.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  const int kDot = 32;
  std::vector<uint8_t> dot(kDot * kDot * 4);
  for (int y = 0; y < kDot; ++y)
    for (int x = 0; x < kDot; ++x) {
      // Maps pixel centres to the range -1 to 1, so the dot is symmetrical: column 0 gives
      // -0.96875 and column 31 gives 0.96875.
      float dx = (x + 0.5f) / kDot * 2 - 1, dy = (y + 0.5f) / kDot * 2 - 1;
      float a = mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
      uint8_t* px = &dot[static_cast<size_t>((y * kDot + x) * 4)];
      px[0] = px[1] = px[2] = 255;
      // The factor widens the solid middle: alpha stays full out to radius 0.375, is 0.8 (a byte
      // of 204) at radius 0.5 and reaches 0 at the rim. The colour stays white so that the
      // particle's own colour tints it.
      px[3] = static_cast<uint8_t>(std::min(1.0f, a * 1.6f) * 255);
    }
  glGenTextures(1, &m.particleTexture);
  glBindTexture(GL_TEXTURE_2D, m.particleTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kDot, kDot, 0, GL_RGBA, GL_UNSIGNED_BYTE, dot.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

  // A unit sphere is enough because the sky is drawn without the camera's position and at the far
  // plane, so its size never shows.
  m.skyMesh = MeshBuilder().Sphere({}, 1.0f, {}, 48, 16).Build();

  glGenVertexArrays(1, &m.particleVao);
  glGenBuffers(1, &m.particleVbo);
  // Room for 4096 quads of two triangles each.
  m.particleCapacity = 6 * 4096;
  m.particleVerts.reserve(m.particleCapacity);
  glBindVertexArray(m.particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, m.particleVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.particleCapacity * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
  SetVertexLayout();
  glBindVertexArray(0);
  m.opaque.reserve(4096);
  m.transparent.reserve(1024);
  m.cameras.reserve(16);
  if (!m.ui.Init()) {
    Shutdown();
    return false;
  }
  // Set last, so the drawing and reading methods refuse to work with a half-built renderer.
  ready_ = true;
  return true;
}

// Tests impl_ rather than ready_, because Init also calls it on failure, before ready_ is set.
void Renderer::Shutdown() {
  if (!impl_) return;
  Impl& m = *impl_;
  m.ui.Shutdown();
  for (Impl::Program& pr : m.programs)
    if (pr.id) glDeleteProgram(pr.id);
  // Every GL object dies with the context: forget the sprites' textures.
  for (auto& entry : m.spriteVersions) entry.first->texture = 0;
  Impl* dead = impl_;
  impl_ = nullptr;  // the meshes freed below must not queue into it
  delete dead;
  ready_ = false;
}

// Adds the draw step once for each engine reset count, so repeated calls between resets cost one
// comparison and do not draw the frame twice.
void Renderer::EnsureSystem() {
  if (systemResetCount_ == Engine::resetCount()) return;
  systemResetCount_ = Engine::resetCount();
  // The flags and the screen size are read when the phase runs, not when the step is added, so a
  // resize or a change of drawEnabled counts from the next frame drawn.
  Engine::Get().AddSystem(Phase::Draw, [this] {
    if (ready_ && drawEnabled) DrawFrame(Screen::width, Screen::height);
  });
}

// Queues a mesh's GL names for deletion. Names from an earlier context are dropped instead: they
// died with it, and the same numbers may now belong to live objects.
void Renderer::ReleaseMesh(unsigned vao, unsigned vbo, int context) {
  if (!impl_ || context != context_) return;
  if (vao) impl_->deadArrays.push_back(vao);
  if (vbo) impl_->deadBuffers.push_back(vbo);
}

// Follows the same rule as ReleaseMesh. Each name is checked on its own, so a target that was
// never drawn into queues nothing.
void Renderer::ReleaseTarget(unsigned fb, unsigned color, unsigned depth, int context) {
  if (!impl_ || context != context_) return;
  if (fb) impl_->deadFramebuffers.push_back(fb);
  if (color) impl_->deadTextures.push_back(color);
  if (depth) impl_->deadRenderbuffers.push_back(depth);
}

// Returns a texture that can be bound for the sprite, uploading its pixels if they are new or
// changed. A render texture not yet drawn into, a null sprite or one with too few pixels gives the
// white pixel; 0 comes back only when the renderer is not running. An upload leaves the texture
// bound.
unsigned Renderer::TextureFor(const Sprite* sprite) {
  if (impl_ && sprite && sprite->renderTexture)
    return sprite->renderTexture->colorTexture ? sprite->renderTexture->colorTexture : impl_->whiteTexture;
  if (!impl_ || !sprite || sprite->width <= 0 || sprite->height <= 0 ||
      sprite->rgba.size() < static_cast<size_t>(sprite->width * sprite->height * 4))
    return impl_ ? impl_->whiteTexture : 0;
  auto it = impl_->spriteVersions.find(sprite);
  // The stored version must match as well as the texture name, so raising the sprite's version is
  // what makes edited pixels appear.
  if (sprite->texture && it != impl_->spriteVersions.end() && it->second == sprite->version) return sprite->texture;
  // A changed sprite keeps its texture name and only its contents are replaced, so a copy of the
  // name held elsewhere still works.
  if (!sprite->texture) glGenTextures(1, &sprite->texture);
  glBindTexture(GL_TEXTURE_2D, sprite->texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite->width, sprite->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               sprite->rgba.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Without clamping, linear filtering at a border would blend in pixels from the opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  impl_->spriteVersions[sprite] = sprite->version;
  return sprite->texture;
}

// Uploads a mesh once; after that only a changed version re-uploads.
static void UploadMesh(const Mesh& mesh) {
  const int ctx = Renderer::Get().context();
  // All three must hold: the mesh has been uploaded, in this context, and in its present version.
  // Whoever edits the vertices has to raise the version, or the old ones stay on screen.
  if (mesh.vao && mesh.context == ctx && mesh.uploadedVersion == mesh.version) return;
  // Names from an earlier context are simply overwritten, as there is nothing left to delete.
  if (!mesh.vao || mesh.context != ctx) {
    mesh.context = ctx;
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
  }
  glBindVertexArray(mesh.vao);
  // The GL_ARRAY_BUFFER binding is not part of the vertex array, so binding the array alone would
  // leave glBufferData writing to some other buffer.
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
               GL_STATIC_DRAW);
  SetVertexLayout();
  mesh.uploadedVersion = mesh.version;
}

static void SetColor4(GLint loc, Color c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }

// Draws one whole frame: frees queued GL objects, drops stale batching records, draws the cameras
// in order and lays the UI on top. The clean-up has to come before the gathering, which refreshes
// the records it looks at.
void Renderer::DrawFrame(int width, int height) {
  if (!ready_) return;
  Impl& m = *impl_;
  width_ = width;
  height_ = height;
  // Cleared once here, after which the cameras and the UI add to the same totals.
  stats_ = {};
  // Free what was destroyed since the last frame.
  if (!m.deadBuffers.empty()) glDeleteBuffers(static_cast<GLsizei>(m.deadBuffers.size()), m.deadBuffers.data());
  if (!m.deadArrays.empty()) glDeleteVertexArrays(static_cast<GLsizei>(m.deadArrays.size()), m.deadArrays.data());
  if (!m.deadFramebuffers.empty())
    glDeleteFramebuffers(static_cast<GLsizei>(m.deadFramebuffers.size()), m.deadFramebuffers.data());
  if (!m.deadTextures.empty()) glDeleteTextures(static_cast<GLsizei>(m.deadTextures.size()), m.deadTextures.data());
  if (!m.deadRenderbuffers.empty())
    glDeleteRenderbuffers(static_cast<GLsizei>(m.deadRenderbuffers.size()), m.deadRenderbuffers.data());
  m.deadBuffers.clear();
  m.deadArrays.clear();
  m.deadFramebuffers.clear();
  m.deadTextures.clear();
  m.deadRenderbuffers.clear();

  // Forget renderers and batches that were not seen last frame (destroyed or
  // disabled): their entries could otherwise be matched by a new renderer.
  ++m.frame;
  // With the counter just raised to 10, an entry seen in frame 9 stays and one from frame 8 goes.
  // Renderers that no camera gathers for a while, such as under a covering page, therefore start
  // counting still frames anew.
  for (auto it = m.still.begin(); it != m.still.end();)
    it = it->second.seenFrame < m.frame - 1 ? m.still.erase(it) : std::next(it);
  for (auto it = m.batches.begin(); it != m.batches.end();)
    it = it->second.seenFrame < m.frame - 1 ? m.batches.erase(it) : std::next(it);

  m.cameras.assign(Camera::all().begin(), Camera::all().end());
  // Lower depths draw first and higher ones over them. The sort is stable, so cameras of equal
  // depth keep their listed order and do not swap from frame to frame.
  std::stable_sort(m.cameras.begin(), m.cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  // Under a page that covers the screen, the screen's 3D scene would only be
  // drawn over: it is skipped (cameras drawing into textures still draw).
  const bool uiCovers = m.ui.Gather(width, height);
  skippedUnderUI_ = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  // No camera will clear the screen, so it is done here; otherwise old contents would show behind
  // the UI.
  if (m.cameras.empty()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (Camera* c : m.cameras) {
    if (uiCovers && !c->targetTexture) {
      ++skippedUnderUI_;
      continue;
    }
    RenderCamera(*c, width, height);
  }
  // The last camera may have left its own texture bound as the target, and the UI would then be
  // drawn into that.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  m.ui.Draw(width, height, stats_);
}

// Groups the still renderers by batch key and adds one draw per batch, merging
// (again) only the batches whose members changed.
static void AddBatches(Renderer::Impl& m, const glm::mat4& view, const ViewVolume& frustum, const ViewVolume& unbent,
                       int night) {
  using Candidate = Renderer::Impl::Candidate;
  std::sort(m.candidates.begin(), m.candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (!(a.key == b.key)) return a.key < b.key;
    return a.distance < b.distance;
  });
  for (size_t i = 0; i < m.candidates.size();) {
    size_t j = i;
    uint64_t signature = 1469598103934665603ull;
    while (j < m.candidates.size() && m.candidates[j].key == m.candidates[i].key) {
      const Candidate& c = m.candidates[j];
      // Order matters (it is the drawing order), so a running hash.
      signature = (signature ^ reinterpret_cast<uintptr_t>(c.renderer)) * 1099511628211ull;
      signature = (signature ^ static_cast<uint64_t>(c.still->meshVersion)) * 1099511628211ull;
      ++j;
    }
    Renderer::Impl::Batch& batch = m.batches[m.candidates[i].key];
    batch.seenFrame = m.frame;
    Mesh& merged = *batch.mesh;
    if (batch.signature != signature || merged.vertices.empty()) {
      batch.signature = signature;
      merged.vertices.clear();
      for (size_t k = i; k < j; ++k) {
        const Renderer::Impl::Still& st = *m.candidates[k].still;
        glm::mat3 nm = glm::inverseTranspose(glm::mat3(st.model));
        for (const Vertex& v : st.mesh->vertices) {
          Vertex w = v;
          glm::vec4 p = st.model * glm::vec4(v.position.x, v.position.y, v.position.z, 1.0f);
          glm::vec3 n = nm * glm::vec3(v.normal.x, v.normal.y, v.normal.z);
          w.position = {p.x, p.y, p.z};
          w.normal = {n.x, n.y, n.z};
          merged.vertices.push_back(w);
        }
      }
      merged.RecalculateBounds();
      ++merged.version;
    }
    DrawItem item;
    item.mesh = &merged;
    item.material = m.candidates[i].key.material;
    item.brightness = m.candidates[i].key.layer == night ? RenderSettings::nightLayerBrightness : 1.0f;
    Vec3 c = (merged.boundsMin + merged.boundsMax) * 0.5f;
    float radius = (merged.boundsMax - merged.boundsMin).Length() * 0.5f;
    glm::vec3 cv = glm::vec3(view * glm::vec4(c.x, c.y, c.z, 1.0f));
    item.depth = -cv.z;
    if ((item.material->fogged ? frustum : unbent).MayShow(cv, radius)) m.opaque.push_back(item);
    i = j;
  }
}

void Renderer::RenderCamera(Camera& camera, int screenWidth, int screenHeight) {
  if (!ready_) return;
  Impl& m = *impl_;
  int w = screenWidth, h = screenHeight;
  if (RenderTexture* rt = camera.targetTexture) {
    if (!rt->framebuffer || rt->context != context_) {
      rt->context = context_;
      glGenFramebuffers(1, &rt->framebuffer);
      glGenTextures(1, &rt->colorTexture);
      glBindTexture(GL_TEXTURE_2D, rt->colorTexture);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt->width, rt->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glGenRenderbuffers(1, &rt->depthBuffer);
      glBindRenderbuffer(GL_RENDERBUFFER, rt->depthBuffer);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, rt->width, rt->height);
      glBindFramebuffer(GL_FRAMEBUFFER, rt->framebuffer);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, rt->colorTexture, 0);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rt->depthBuffer);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, rt->framebuffer);
    w = rt->width;
    h = rt->height;
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glViewport(0, 0, w, h);
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  GLbitfield clear = 0;
  const Material* sky = RenderSettings::skybox.get();
  if (camera.clearFlags == CameraClear::Skybox && sky) {
    // The sky sphere covers every pixel the meshes leave, so clearing the colour
    // would only be written over: clear depth alone.
    clear |= GL_DEPTH_BUFFER_BIT;
  } else if (camera.clearFlags == CameraClear::Skybox || camera.clearFlags == CameraClear::SolidColor) {
    Color bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    clear |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
  } else if (camera.clearFlags == CameraClear::Depth) {
    clear |= GL_DEPTH_BUFFER_BIT;
  }
  if (clear) glClear(clear);

  // View: the camera's inverse pose, then the one z mirror into GL's frame.
  const Transform& ct = camera.gameObject()->transform;
  Quat cq = ct.rotation();
  Vec3 cp = ct.position() + cq * camera.drawOffset;
  glm::quat inv = glm::conjugate(glm::quat(cq.w, cq.x, cq.y, cq.z));
  glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
  glm::mat4 rotOnly = mirror * glm::mat4_cast(inv);
  glm::mat4 view = rotOnly * glm::translate(glm::mat4(1.0f), glm::vec3(-cp.x, -cp.y, -cp.z));
  float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
  const float fov = camera.VerticalFieldOfView(aspect);
  glm::mat4 proj = glm::perspective(glm::radians(fov), aspect, camera.nearClipPlane, camera.farClipPlane);

  // The frame-wide values, on each program that reads them. The UI renderer
  // uses its own program in between, so the current one is unknown here.
  m.currentProgram = -1;
  const CurvedWorld& cw = RenderSettings::curvedWorld;
  Vec3 toLight = (-RenderSettings::light.direction).Normalized();
  Color lc = RenderSettings::light.color;
  float li = RenderSettings::light.intensity;
  Color amb = RenderSettings::ambientLight;
  Color fc = RenderSettings::fogColor;
  for (int k = 0; k < kProgramCount; ++k) {
    Impl::Program& pr = m.Use(k);
    glUniformMatrix4fv(pr.proj, 1, GL_FALSE, glm::value_ptr(proj));
    glUniformMatrix4fv(pr.view, 1, GL_FALSE, glm::value_ptr(k == kSky ? rotOnly : view));
    if (k == kSky) continue;
    if (cw.enabled) glUniform4f(pr.curve, cw.xBend, cw.yBend, cw.xBias, cw.yBias);
    else glUniform4f(pr.curve, 0, 0, 0, 0);
    glUniform3f(pr.toLight, toLight.x, toLight.y, toLight.z);
    glUniform3f(pr.lightColor, lc.r * li, lc.g * li, lc.b * li);
    glUniform3f(pr.ambient, amb.r, amb.g, amb.b);
    if (RenderSettings::fog) glUniform2f(pr.fog, RenderSettings::fogStartDistance, RenderSettings::fogEndDistance);
    else glUniform2f(pr.fog, 0, 0);
    glUniform3f(pr.fogColor, fc.r, fc.g, fc.b);
    if (pr.tex >= 0) glUniform1i(pr.tex, 0);
    pr.boundMaterial = nullptr;
    pr.boundBrightness = -1;
    pr.boundMode = -1;
    pr.boundFog = true;
  }
  glActiveTexture(GL_TEXTURE0);
  // Scenery past the fog (unfogged materials) is neither fogged nor bent: the bend
  // grows with the square of the distance and would hurl a skyline about.
  auto setFog = [&](Impl::Program& pr, bool on) {
    if (on == pr.boundFog) return;
    pr.boundFog = on;
    if (on && RenderSettings::fog) glUniform2f(pr.fog, RenderSettings::fogStartDistance, RenderSettings::fogEndDistance);
    else glUniform2f(pr.fog, 0, 0);
    if (on && cw.enabled) glUniform4f(pr.curve, cw.xBend, cw.yBend, cw.xBias, cw.yBias);
    else glUniform4f(pr.curve, 0, 0, 0, 0);
  };

  // Gather what this camera sees.
  ViewVolume frustum;
  frustum.tanX = std::tan(glm::radians(fov) * 0.5f) * aspect;
  frustum.tanY = std::tan(glm::radians(fov) * 0.5f);
  frustum.nearPlane = camera.nearClipPlane;
  frustum.farPlane = camera.farClipPlane;
  ViewVolume unbent = frustum;  // for the scenery past the fog
  if (cw.enabled) frustum.curve = {cw.xBend, cw.yBend, cw.xBias, cw.yBias};
  m.opaque.clear();
  m.transparent.clear();
  m.candidates.clear();
  const int night = Layers::kNight;
  for (MeshRenderer* r : MeshRenderer::all()) {
    const Mesh* mesh = r->mesh.get();
    const Material* mat = r->material.get();
    if (!mesh || !mat || mesh->vertices.empty()) continue;
    const GameObject* g = r->gameObject();
    if (!(camera.cullingMask & (1u << (g->layer & 31)))) continue;
    DrawItem item;
    item.mesh = mesh;
    item.material = mat;
    item.model = ModelMatrix(g->transform);
    item.brightness = g->layer == night ? RenderSettings::nightLayerBrightness : 1.0f;
    // Skip what lies wholly behind the camera or past the far plane.
    Vec3 c = (mesh->boundsMin + mesh->boundsMax) * 0.5f;
    glm::vec4 wc = item.model * glm::vec4(c.x, c.y, c.z, 1.0f);
    float radius = (mesh->boundsMax - mesh->boundsMin).Length() * 0.5f;
    Vec3 s = g->transform.lossyScale();
    radius *= std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
    bool transparent = mat->transparent || mat->color.a < 1.0f;
    // Once a frame, note whether this renderer has stayed as it was.
    Impl::Still& st = m.still[r];
    if (st.seenFrame != m.frame) {
      bool same = st.mesh == mesh && st.meshVersion == mesh->version && st.material == mat && st.layer == g->layer &&
                  st.model == item.model;
      st.stillFrames = same ? st.stillFrames + 1 : 0;
      st.model = item.model;
      st.mesh = mesh;
      st.meshVersion = mesh->version;
      st.material = mat;
      st.layer = g->layer;
      st.seenFrame = m.frame;
    }
    if (!transparent && st.stillFrames >= Impl::kStillFrames) {
      Impl::Candidate cand;
      cand.key = {mat, g->layer, static_cast<int>(std::floor(wc.x / Impl::kCellSize)),
                  static_cast<int>(std::floor(wc.z / Impl::kCellSize))};
      cand.renderer = r;
      cand.still = &st;
      glm::vec3 toEye = glm::vec3(wc) - glm::vec3(cp.x, cp.y, cp.z);
      cand.distance = glm::dot(toEye, toEye);
      m.candidates.push_back(cand);
      continue;
    }
    glm::vec3 cv = glm::vec3(view * wc);
    item.depth = -cv.z;
    if (!(mat->fogged ? frustum : unbent).MayShow(cv, radius)) continue;
    (transparent ? m.transparent : m.opaque).push_back(item);
  }
  AddBatches(m, view, frustum, unbent, night);
  std::sort(m.opaque.begin(), m.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    // By program and material (fewest switches), then near to far so hidden pixels fail the depth test early.
    // What lies past the fog comes last: nearly all of it is hidden by what stands in front.
    if (a.material->fogged != b.material->fogged) return a.material->fogged;
    bool ta = a.material->texture != nullptr, tb = b.material->texture != nullptr;
    if (ta != tb) return tb;
    return a.material != b.material ? a.material < b.material : a.depth < b.depth;
  });
  std::sort(m.transparent.begin(), m.transparent.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the z mirror turns the meshes' winding around
  auto drawList = [&](std::vector<DrawItem>& list) {
    for (const DrawItem& d : list) {
      const Material* mat = d.material;
      Impl::Program& pr = m.Use(mat->texture ? kTextured : kPlain);
      if (mat != pr.boundMaterial) {
        pr.boundMaterial = mat;
        int mode = mat->kind == MaterialKind::Lit ? 0 : 1;
        if (mode != pr.boundMode) {
          glUniform1i(pr.mode, mode);
          pr.boundMode = mode;
        }
        SetColor4(pr.color, mat->color);
        glUniform3f(pr.emission, mat->emission.r, mat->emission.g, mat->emission.b);
        setFog(pr, mat->fogged);
        if (mat->texture) glBindTexture(GL_TEXTURE_2D, TextureFor(mat->texture));
      }
      if (d.brightness != pr.boundBrightness) {
        glUniform1f(pr.brightness, d.brightness);
        pr.boundBrightness = d.brightness;
      }
      glUniformMatrix4fv(pr.model, 1, GL_FALSE, glm::value_ptr(d.model));
      glm::mat3 nm = glm::inverseTranspose(glm::mat3(d.model));
      glUniformMatrix3fv(pr.normalMat, 1, GL_FALSE, glm::value_ptr(nm));
      UploadMesh(*d.mesh);
      glBindVertexArray(d.mesh->vao);
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(d.mesh->vertices.size()));
      ++stats_.drawCalls;
      stats_.triangles += static_cast<int>(d.mesh->triangleCount());
    }
  };
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  drawList(m.opaque);

  // Sky: a unit sphere around the eye, turned by the material, at the far plane;
  // drawn after the opaque meshes so covered pixels are never shaded.
  if (camera.clearFlags == CameraClear::Skybox && sky) {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glm::mat4 model = glm::rotate(glm::mat4(1.0f), glm::radians(-sky->rotation), glm::vec3(0, 1, 0));
    Impl::Program& pr = m.Use(kSky);
    glUniformMatrix4fv(pr.model, 1, GL_FALSE, glm::value_ptr(model));
    SetColor4(pr.skyTop, sky->skyTop);
    SetColor4(pr.skyHorizon, sky->skyHorizon);
    UploadMesh(*m.skyMesh);
    glBindVertexArray(m.skyMesh->vao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m.skyMesh->vertices.size()));
    ++stats_.drawCalls;
  }

  // Particles: camera-facing quads, alpha-blended ones first, then additive.
  glm::mat4 camRot = glm::mat4_cast(glm::quat(cq.w, cq.x, cq.y, cq.z));
  Vec3 right{camRot[0][0], camRot[0][1], camRot[0][2]}, up{camRot[1][0], camRot[1][1], camRot[1][2]};
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glm::mat4 identity(1.0f);
  Impl::Program& pp = m.Use(kTextured);
  setFog(pp, true);
  glUniformMatrix4fv(pp.model, 1, GL_FALSE, glm::value_ptr(identity));
  glm::mat3 identity3(1.0f);
  glUniformMatrix3fv(pp.normalMat, 1, GL_FALSE, glm::value_ptr(identity3));
  glUniform1i(pp.mode, 1);
  glUniform4f(pp.color, 1, 1, 1, 1);
  glUniform3f(pp.emission, 0, 0, 0);
  glUniform1f(pp.brightness, 1);
  glBindTexture(GL_TEXTURE_2D, m.particleTexture);
  pp.boundMaterial = nullptr;
  pp.boundMode = 1;
  pp.boundBrightness = 1;
  // The batch in particleVerts, uploaded to new storage of exactly its size, so the
  // driver never waits for the previous draw nor allocates (and clears) the whole capacity.
  auto drawBatch = [&] {
    glBindVertexArray(m.particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.particleVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.particleVerts.size() * sizeof(Vertex)),
                 m.particleVerts.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m.particleVerts.size()));
    ++stats_.drawCalls;
  };
  // Ground shadows: flat soft discs, blended over the ground they lie on.
  // Cameras that see only their own layer (pictures of items) leave them out.
  if (GroundShadows::count() > 0 && (camera.cullingMask & (1u << Layers::kDefault))) {
    m.particleVerts.clear();
    const GroundShadow* shadows = GroundShadows::items();
    const Color tint = GroundShadows::tint;
    for (int i = 0; i < GroundShadows::count(); ++i) {
      if (m.particleVerts.size() + 6 > m.particleCapacity) break;
      const GroundShadow& sh = shadows[i];
      // Lifted a little so it never fights the ground for depth.
      Vec3 c = sh.centre + Vec3{0, 0.04f, 0};
      const uint32_t col = PackColor(Color{tint.r, tint.g, tint.b, mathf::Clamp01(sh.alpha)});
      PushQuad(m.particleVerts, c, {sh.radiusX, 0, 0}, {0, 0, sh.radiusZ}, {0, 1, 0}, col);
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawBatch();
  }
  for (int pass = 0; pass < 2; ++pass) {
    bool additive = pass == 1;
    m.particleVerts.clear();
    for (ParticleSystem* ps : ParticleSystem::all()) {
      if (ps->additive != additive || ps->particleCount() == 0 || !ps->drawnInWorld) continue;
      const GameObject* g = ps->gameObject();
      if (!(camera.cullingMask & (1u << (g->layer & 31)))) continue;
      bool local = ps->simulationSpace == SimulationSpace::Local;
      const Particle* parts = ps->particles();
      for (int i = 0; i < ps->particleCount(); ++i) {
        if (m.particleVerts.size() + 6 > m.particleCapacity) break;
        const Particle& p = parts[i];
        Vec3 pos = local ? g->transform.TransformPoint(p.position) : p.position;
        PushQuad(m.particleVerts, pos, right * (p.size * 0.5f), up * (p.size * 0.5f), {0, 0, 1}, PackColor(p.color));
      }
    }
    if (m.particleVerts.empty()) continue;
    if (additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawBatch();
    stats_.particles += static_cast<int>(m.particleVerts.size() / 6);
  }

  // Transparent meshes, far to near, blended, not writing depth.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_CULL_FACE);
  drawList(m.transparent);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// Copies a render target's colours into a sprite and leaves the screen bound as the framebuffer.
// It fails, with the sprite untouched, before the target has first been drawn into.
bool Renderer::ReadTexture(const RenderTexture& texture, Sprite& out) {
  if (!ready_ || !texture.framebuffer) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, texture.framebuffer);
  out.width = texture.width;
  out.height = texture.height;
  out.rgba.resize(static_cast<size_t>(texture.width * texture.height * 4));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, texture.width, texture.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // GL's rows start at the bottom; sprites start at the top.
  const size_t row = static_cast<size_t>(texture.width * 4);
  std::vector<uint8_t> tmp(row);
  // Swaps rows from the outside in. With 5 rows it swaps 0 with 4 and 1 with 3, and the middle row
  // stays where it is.
  for (int y = 0; y < texture.height / 2; ++y) {
    uint8_t* a = &out.rgba[static_cast<size_t>(y) * row];
    uint8_t* b = &out.rgba[static_cast<size_t>(texture.height - 1 - y) * row];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  // Tells TextureFor that its uploaded copy of this sprite is out of date.
  ++out.version;
  return true;
}

// Reads the screen at the size given to the last DrawFrame, top row first. In a double-buffered
// window this is the back buffer, whose contents are undefined after a swap, so read before
// swapping.
bool Renderer::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
  if (!ready_ || width_ <= 0 || height_ <= 0) return false;
  width = width_;
  height = height_;
  rgba.resize(static_cast<size_t>(width * height * 4));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  const size_t row = static_cast<size_t>(width * 4);
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = &rgba[static_cast<size_t>(y) * row];
    uint8_t* b = &rgba[static_cast<size_t>(height - 1 - y) * row];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the screen is opaque
  return true;
}

bool Renderer::WritePng(const std::string& path, const Sprite& sprite) {
  if (sprite.width <= 0 || sprite.height <= 0 ||
      sprite.rgba.size() != static_cast<size_t>(sprite.width) * static_cast<size_t>(sprite.height) * 4)
    return false;
  return WritePng(path, sprite.width, sprite.height, sprite.rgba);
}

bool Renderer::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  // Checked first because the writer takes the size on trust and would read past the end of a
  // short buffer.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width * height * 4)) return false;
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

// Returns false, without a log line, when the pixels cannot be read or the file cannot be written.
bool Renderer::SaveScreenshot(const std::string& path) {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  if (!ReadPixels(w, h, px)) return false;
  bool ok = WritePng(path, w, h, px);
  if (ok) LogInfo("screenshot saved to " + path);
  return ok;
}

}  // namespace zv

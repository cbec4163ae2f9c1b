// A fixed reference scene to measure the game against on the same machine:
// a 540 x 960 SDL2 + OpenGL 3.3 window with a sky, 250 lit, fogged boxes (one
// draw call each, drifting towards the camera like a run's track) and 30
// blended HUD quads, paced to 60 Hz exactly as the game's loop paces
// (FrameDeadline + WaitUntil), or back to back with --no-pace as the game's
// --no-pace runs. At exit it prints the game's `--stats` line under the page name
// "reference". Usage: bench_reference_scene [--seconds N] [--no-pace]
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/render/gl.h"
#include "platform/window/frame_pacing.h"
#include "platform/window/frame_stats.h"

namespace {
// Draws a fixed scene in its own window and records how long each frame takes, with and without
// the wait for the next deadline. Start-up goes in a strict order: window and context, shader
// programs, meshes, then the view-projection matrix. The main loop then handles events, draws,
// swaps, waits and records until the time is up or the window is closed. The scene's look depends
// only on the elapsed time passed to the draw call, since the positions and colours are computed
// from box and quad indices.
constexpr int kWidth = 540, kHeight = 960, kBoxes = 250, kHudQuads = 30;

// Depth for the fog is measured along -z from the world origin, not from the camera, which stands
// at z = 4.
const char* const kBoxVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform vec3 uOffset;
out vec3 vNormal;
out float vDepth;
void main() {
  vec3 world = aPos + uOffset;
  vNormal = aNormal;
  vDepth = -world.z;
  gl_Position = uViewProj * vec4(world, 1.0);
})";
// A face turned to the light gets 0.35 + 0.65 = full colour, one turned away 0.35. Fog starts at
// depth 20 and is complete at 80, so depth 50 gives an even mix; boxes therefore wrap round at the
// far end almost unseen.
const char* const kBoxFragment = R"(
in vec3 vNormal;
in float vDepth;
uniform vec3 uColour;
out vec4 outColour;
void main() {
  vec3 light = normalize(vec3(0.4, 0.8, 0.3));
  vec3 lit = uColour * (0.35 + 0.65 * max(dot(normalize(vNormal), light), 0.0));
  float fog = clamp((vDepth - 20.0) / 60.0, 0.0, 1.0);
  outColour = vec4(mix(lit, vec3(0.75, 0.85, 0.95), fog), 1.0);
})";
// Screen-space quads: the sky (a gradient behind everything) and the HUD.
const char* const kQuadVertex = R"(
layout(location = 0) in vec2 aPos;
uniform vec4 uRect;  // x, y, width, height in clip space
out vec2 vUv;
void main() {
  vUv = aPos;
  gl_Position = vec4(uRect.xy + aPos * uRect.zw, 0.0, 1.0);
})";
const char* const kQuadFragment = R"(
in vec2 vUv;
uniform vec4 uColour;
uniform vec4 uBottom;
out vec4 outColour;
void main() { outColour = mix(uBottom, uColour, vUv.y); })";

// Column-major perspective times a view looking down -z from (0, 3, 4), tilted down.
void ViewProjection(float out[16]) {
  // This is 1 / tan(30 degrees), about 1.73, for a 60-degree vertical field of view.
  const float f = 1.0f / std::tan(0.5f * 60.0f * 3.14159265f / 180.0f), aspect = float(kWidth) / float(kHeight);
  const float nearZ = 0.3f, farZ = 200.0f, tilt = -0.25f, c = std::cos(tilt), s = std::sin(tilt);
  // Each group of four numbers is a column, not a row. The -1 closing the third column makes clip
  // w equal to -z, which gives the perspective divide.
  float proj[16] = {f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (farZ + nearZ) / (nearZ - farZ), -1,
                    0, 0, 2 * farZ * nearZ / (nearZ - farZ), 0};
  // View: rotate about x by -tilt, then move the world by -(0, 3, 4).
  float view[16] = {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, -(3 * c - 4 * s), -(3 * s + 4 * c), 1};
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += proj[k * 4 + row] * view[col * 4 + k];
      out[col * 4 + row] = sum;
    }
}

// A vertex array over one static buffer of floats, left bound for its attributes.
GLuint StaticVertexArray(const float* data, GLsizeiptr bytes) {
  GLuint vao = 0, vbo = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  // The callers' glVertexAttribPointer calls take whichever buffer is bound at that moment, so
  // this binding must still hold when they run.
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, bytes, data, GL_STATIC_DRAW);
  return vao;
}

GLuint BoxMesh() {
  // Six faces of a unit cube, two triangles each: position and normal.
  float data[36 * 6];
  int n = 0;
  for (int axis = 0; axis < 3; ++axis)
    for (int sign = -1; sign <= 1; sign += 2) {
      // The other two axes follow in cyclic order, so u cross v points along +axis.
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
      for (const auto& c : corners) {
        float p[3], normal[3] = {0, 0, 0};
        p[axis] = 0.5f * static_cast<float>(sign);
        // Mirroring u on the negative face keeps its triangles counter-clockwise seen from
        // outside. For axis 0, sign -1, corner (1, -1) becomes (-0.5, -0.5, -0.5).
        p[u] = 0.5f * c[0] * static_cast<float>(sign);
        p[v] = 0.5f * c[1];
        normal[axis] = static_cast<float>(sign);
        for (float x : p) data[n++] = x;
        for (float x : normal) data[n++] = x;
      }
    }
  GLuint vao = StaticVertexArray(data, sizeof data);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  // A vertex is six floats, so the normal starts 12 bytes into a 24-byte stride.
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  return vao;
}

GLuint QuadMesh() {
  // The square runs from 0 to 1 rather than -1 to 1, so a rectangle's x and y are its lower-left
  // corner and the corner doubles as the gradient coordinate.
  const float data[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
  GLuint vao = StaticVertexArray(data, sizeof data);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glEnableVertexAttribArray(0);
  return vao;
}

struct Scene {
  GLuint boxProgram = 0, quadProgram = 0, box = 0, quad = 0;
  // Holds no defined values until ViewProjection fills it, which must happen before the first
  // Draw.
  float viewProj[16];
  void Draw(double t) const {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(quadProgram);
    glBindVertexArray(quad);
    // The sky, without depth, behind everything.
    glDisable(GL_DEPTH_TEST);
    // From (-1, -1) with size 2 by 2 the quad covers all of clip space.
    glUniform4f(glGetUniformLocation(quadProgram, "uRect"), -1, -1, 2, 2);
    glUniform4f(glGetUniformLocation(quadProgram, "uColour"), 0.35f, 0.6f, 0.95f, 1);
    glUniform4f(glGetUniformLocation(quadProgram, "uBottom"), 0.8f, 0.9f, 1.0f, 1);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glEnable(GL_DEPTH_TEST);
    glUseProgram(boxProgram);
    glBindVertexArray(box);
    glUniformMatrix4fv(glGetUniformLocation(boxProgram, "uViewProj"), 1, GL_FALSE, viewProj);
    // Looked up once before the loop, so the 250 draws don't each pay for a query by name.
    const GLint offset = glGetUniformLocation(boxProgram, "uOffset"), colour = glGetUniformLocation(boxProgram, "uColour");
    for (int i = 0; i < kBoxes; ++i) {
      // Three lanes and two rows of walls at the sides; the whole field scrolls.
      const float lane = static_cast<float>(i % 5) * 2.5f - 5.0f;
      // Fifty rows 1.6 apart fill the 80-unit wrap length exactly, so the spacing stays even where
      // the field repeats. Row 10 starts at fmod(816, 80) = 16, so z = -16; one second later it is
      // at -6.
      const float z = -std::fmod(static_cast<float>(i / 5) * 1.6f - static_cast<float>(t) * 10.0f + 800.0f, 80.0f);
      glUniform3f(offset, lane, (i % 5 == 0 || i % 5 == 4) ? 1.0f : 0.0f, z);
      glUniform3f(colour, 0.3f + 0.1f * static_cast<float>(i % 7), 0.4f, 0.6f - 0.05f * static_cast<float>(i % 5));
      glDrawArrays(GL_TRIANGLES, 0, 36);
    }
    // Without the depth test the HUD covers the boxes whatever their depth. The test stays off at
    // the end of the frame, and the next one turns it on again after the sky.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(quadProgram);
    glBindVertexArray(quad);
    const GLint rect = glGetUniformLocation(quadProgram, "uRect");
    const GLint top = glGetUniformLocation(quadProgram, "uColour"), bottom = glGetUniformLocation(quadProgram, "uBottom");
    for (int i = 0; i < kHudQuads; ++i) {
      // Six columns by five rows. Here y is the top edge, so the rectangle is given y - 0.25: quad
      // 7 has x = -0.63, top 0.55 and bottom 0.30.
      const float x = -0.95f + 0.32f * static_cast<float>(i % 6), y = 0.9f - 0.35f * static_cast<float>(i / 6);
      glUniform4f(rect, x, y - 0.25f, 0.3f, 0.25f);
      glUniform4f(top, 0.1f, 0.15f, 0.3f, 0.7f);
      glUniform4f(bottom, 0.05f, 0.1f, 0.2f, 0.5f);
      glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    // Blending must not carry over into the next frame's sky and boxes.
    glDisable(GL_BLEND);
  }
};
}  // namespace

int main(int argc, char** argv) {
  double seconds = 20;
  bool pace = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else if (std::strcmp(argv[i], "--no-pace") == 0) {
      pace = false;
    } else {
      std::fprintf(stderr, "usage: %s [--seconds N] [--no-pace]\n", argv[0]);
      return 2;
    }
  }
  if (!(seconds > 0 && seconds <= 86400)) {
    std::fprintf(stderr, "reference: --seconds must be between 0 and 86400\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "reference: %s\n", SDL_GetError());
    return 2;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("reference scene", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                        kHeight, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "reference: no OpenGL 3.3 window: %s\n", SDL_GetError());
    SDL_Quit();
    return 2;
  }
  // Timer pacing as the game does where vsync is not real (Xvfb).
  SDL_GL_SetSwapInterval(0);
  Scene scene;
  scene.boxProgram = zv::gl::BuildProgram(kBoxVertex, kBoxFragment);
  scene.quadProgram = zv::gl::BuildProgram(kQuadVertex, kQuadFragment);
  if (!scene.boxProgram || !scene.quadProgram) {
    std::fprintf(stderr, "reference: the shaders did not build\n");
    return 2;
  }
  scene.box = BoxMesh();
  scene.quad = QuadMesh();
  ViewProjection(scene.viewProj);
  glViewport(0, 0, kWidth, kHeight);

  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const auto now = [freq] { return static_cast<double>(SDL_GetPerformanceCounter()) / freq; };
  zv::FrameDeadline deadline(1.0 / 60.0);
  zv::FrameStats stats;
  const double begin = now();
  for (bool quit = false; !quit;) {
    const double start = now();
    for (SDL_Event e; SDL_PollEvent(&e);)
      if (e.type == SDL_QUIT) quit = true;
    scene.Draw(start - begin);
    SDL_GL_SwapWindow(window);
    const double busy = now() - start;
    if (pace) zv::WaitUntil(deadline.Next(now()), now, [](int ms) { SDL_Delay(static_cast<Uint32>(std::max(ms, 0))); });
    const double end = now();
    stats.Record("reference", end - start, busy);
    if (end - begin >= seconds) quit = true;
  }
  std::printf("%s\n", stats.Summary().c_str());
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

// The sceneries as content: they load, they are passable, they use every kind,
// and a broken file names its file, segment and field.
#include <set>

#include "platform/device/device.h"
#include "track/segment_builder.h"
#include "track/track_content.h"
#include "track/track_passability.h"
#include "track_fixture.h"

namespace zvtest {
namespace {

// Checks the shipped sceneries as parsed data, as input to the passability check and as the source
// of the templates that fill the segment pool. Each test that needs shipped data calls LoadShipped
// and gets its own copy, so one can append a blocked segment without affecting the others. Parser
// errors are provoked from small in-memory JSON texts instead. A failed load is reported by a
// non-fatal expectation, so the caller goes on with whatever content was filled in.
TrackContent LoadShipped() {
  TrackContent c;
  std::string error;
  EXPECT_TRUE(LoadTrackContent(zv::Device::contentFolder() + "/track", c, error)) << error;
  return c;
}

TEST(TrackContentTest, ShippedSceneriesLoadAndUseEveryKind) {
  TrackContent c = LoadShipped();
  EXPECT_GE(c.segments.size(), 40u);
  EXPECT_GE(c.NormalSceneIndices().size(), 3u);
  EXPECT_GE(c.BonusSceneIndices().size(), 2u);
  std::set<std::string> kinds, items, looks;
  bool variants = false, alternatives = false, arcs = false, menuOff = false, skis = false, oncoming = false;
  for (const TrackSegmentSpec& s : c.segments) {
    // Variants count only together with a positive percentRan; a segment that lists them at 0
    // percent does not satisfy the check.
    variants |= !s.variants.empty() && s.percentRan > 0;
    menuOff |= !s.supportMenu;
    alternatives |= !s.insteads.empty() && !s.coinInsteads.empty();
    // All four lists are walked, so a kind or item that appears only as an alternative still
    // counts as used.
    for (const auto* list : {&s.objects, &s.insteads, &s.coins, &s.coinInsteads})
      for (const TrackObjectSpec& o : *list) {
        kinds.insert(o.kind);
        if (o.kind == "item") items.insert(o.item);
        arcs |= o.arc > 0;
        skis |= o.kind == "wall" && o.supportSkis;
        // One and the same object must move with negative speed and have both lights and horn;
        // three objects with one property each would leave the flag false.
        oncoming |= o.speedMove < 0 && o.lights && o.horn;
      }
  }
  for (const TrackSceneSpec& s : c.scenes) looks.insert(s.look);
  EXPECT_EQ(kinds.size(), 12u) << "every obstacle kind and both pickup kinds";
  for (const char* item : {"key", "sneaker", "magnet", "jetpack", "trampoline", "xpoint", "hoverboard", "scoreBooster",
                           "headStart", "mysteryBox", "hoverbike", "balloon", "missions", "challenge", "roadBonus",
                           "boxBonus"})
    EXPECT_TRUE(items.count(item)) << item;
  EXPECT_TRUE(variants && alternatives && arcs && menuOff && skis && oncoming);
  EXPECT_GE(looks.size(), 4u);
}

TEST(TrackContentTest, EveryScenePassesForARunnerThatJumpsAndRolls) {
  TrackContent c = LoadShipped();
  std::vector<std::string> problems = CheckPassable(c);
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

TEST(TrackContentTest, PassabilityFindsABlockedRoad) {
  TrackContent c = LoadShipped();
  TrackSegmentSpec wall;
  wall.code = "WALL";
  wall.look = "city";
  wall.length = 30;
  // Three trains of length 20 stand side by side in lanes -1, 0 and 1 of a 30-unit segment, so
  // changing lanes offers no way round them.
  for (int lane : {-1, 0, 1}) {
    TrackObjectSpec train;
    train.kind = "train";
    train.lane = lane;
    train.length = 20;
    wall.objects.push_back(train);
  }
  c.segments.push_back(wall);
  // Only the code WALL is passed, so the result must hold a single problem for the whole segment,
  // not one for each blocked lane.
  std::vector<std::string> p = CheckCodes(c, "test", {"WALL"});
  ASSERT_EQ(p.size(), 1u);
  EXPECT_NE(p[0].find("segment WALL"), std::string::npos) << p[0];
}

TEST(TrackContentTest, BrokenFilesNameFileSegmentAndField) {
  // Five codes followed by "]}," occur only in scene One. The S7 case searches for that text, so
  // it lands on the first code, and replacing four characters turns "S1" with its quotes into "S7"
  // at codes[0].
  const std::string sceneries =
      R"({"looks":[{"name":"city","ground":"#4A4F57","groundLine":"#FFFFFF","skyTop":"#8FD3FF","skyHorizon":"#E8F6FF",)"
      R"("fog":"#E8F6FF","sideA":"#111111","sideB":"#222222","accent":"#333333"}],)"
      R"("scenes":[{"name":"One","look":"city","codes":["S1","S1","S1","S1","S1"]},)"
      R"({"name":"Two","look":"city","codes":["S1","S1","S1","S1","S1"]}]})";
  // The body is spliced in directly after the look field, so it must be empty or begin with a
  // comma. An empty body gives a segment with just a code and a look.
  auto segments = [](const std::string& body) { return R"({"segments":[{"code":"S1","look":"city")" + body + "}]}"; };
  struct Case {
    std::string segmentsFile;
    std::string sceneriesFile;
    std::string expect;
  } cases[] = {
      {segments(R"(,"objects":[{"kind":"rocket","lane":0}])"), sceneries, "segments_a.json: segment S1: field objects[0].kind: unknown kind"},
      {segments(R"(,"objects":[{"kind":"pole","lane":3}])"), sceneries, "segment S1: field objects[0].lane"},
      {segments(R"(,"lenght":30)"), sceneries, "segment S1: field lenght: unknown field"},
      {segments(R"(,"coins":[{"kind":"item","item":"gem"}])"), sceneries, "field coins[0].item: unknown pickup kind"},
      {segments(R"(,"objects":[{"kind":"pole","other":"nope"}])"), sceneries, "field objects[0].other"},
      {segments(R"(,"variants":["S9"],"percentRan":10)"), sceneries, "segment S1: field variants[0]: unknown code"},
      {segments(""), std::string(sceneries).replace(sceneries.find("\"S1\",\"S1\",\"S1\",\"S1\",\"S1\"]},"), 4, "\"S7\""),
       "sceneries.json: scene One: field codes[0]: unknown code \"S7\""},
      {segments(""), R"({"looks":[],"scenes":[]})", "segment S1: field look"},
      {"{not json", sceneries, "segments_a.json: file: is not valid JSON"},
  };
  for (const Case& c : cases) {
    TrackContent out;
    std::string error;
    // Both texts go into one call because they refer to each other: scenes name segment codes, and
    // segments name looks. That is why an empty looks list is reported against segment S1 and not
    // against the sceneries file.
    EXPECT_FALSE(ParseTrackContent({{"sceneries.json", c.sceneriesFile}, {"segments_a.json", c.segmentsFile}}, out, error));
    // The expected text is matched as a substring, so a row may pin the whole path from file to
    // field or just the part it is about.
    EXPECT_NE(error.find(c.expect), std::string::npos) << "got: " << error << "\nwanted: " << c.expect;
  }
}

class TrackBuildTest : public TrackTest {};

TEST_F(TrackBuildTest, TemplatesFromContentFillThePoolAndRegistry) {
  TrackContent c = LoadShipped();
  SegmentBuilder builder(c);
  builder.withMeshes = false;
  std::vector<zv::Ref<zv::GameObject>> templates;
  builder.BuildTemplates(nullptr, templates);
  ASSERT_EQ(templates.size(), c.segments.size());
  zv::GameObject* go = Create("Pool");
  auto* pool = go->AddComponent<CreatePoolTerrains>();
  Modules::poolTerrains = go;
  TerrainController* t = Controller();
  ConfigureTrack(c, templates, *pool, t);
  // The pool receives its configuration before CallStart; filling then advances with the frames of
  // the loop below until Done reports the end.
  pool->CallStart();
  int steps = 0;
  while (!pool->Done()) {
    Frames(1, 0.02);
    ++steps;
  }
  // Filling takes one frame for each listed code, repeats included: two scenes of five codes each
  // would need ten frames, even if all ten named the same segment.
  int total = 0;
  for (const auto& s : c.scenes) total += static_cast<int>(s.codes.size());
  EXPECT_EQ(steps, total);
  for (const ListUseTerrain& scene : pool->listUseTerrain)
    for (const auto& seg : scene.listTerrain) {
      ASSERT_TRUE(seg);
      EXPECT_FALSE(SegmentInfo(seg.get())->listDisplays.empty()) << SegmentInfo(seg.get())->codeTerrain;
    }
  Modules::statusGame = StatusGame::play;
  // After the reset, five simulated seconds of play must leave exactly maxShowTerrainFront
  // segments in the list, so they neither pile up nor run out as the track moves.
  t->ResetTerrain();
  Run(5.0);
  EXPECT_EQ(t->listShowTerrain.size(), static_cast<size_t>(c.maxShowTerrainFront));
}

}  // namespace
}  // namespace zvtest

// How the battle's shots and the tanks' placed effects (mines, laser beams, tornadoes) are drawn,
// read from the frame's draw list: which look each picture gets and the size it shows at.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "../battle/BattleSceneFixture.h"
#include "art/ProceduralArt.h"
#include "art/SpriteLookTable.h"
#include "engine/ui/Image.h"
#include "platform/SceneDrawList.h"
#include "player/InvenData.h"

namespace {

constexpr int kCannon = 0, kMulti = 3, kRocket = 7, kMine = 8, kWind = 10, kLaser = 12;

struct Seen {
    std::string sprite;
    art::SpriteLook look;
    engine::Rect rect;
};

// Every picture the frame draws with a look of a shot or an effect.
std::vector<Seen> EffectPictures(const engine::Engine& eng) {
    std::vector<platform::DrawItem> items;
    platform::SceneDrawList::Collect(eng, items);
    std::vector<Seen> out;
    for (const platform::DrawItem& item : items) {
        if (!item.image || item.image->Alpha() < 0.02f) continue;
        const engine::AtlasSprite& s = item.image->GetSprite();
        const art::SpriteLook look = art::SpriteLookTable::Find(s.atlas, s.name);
        if (look.kind == art::LookKind::Bullet || look.kind == art::LookKind::Effect) out.push_back({s.name, look, item.rect});
    }
    return out;
}

// A battle with these kinds on the grid (and in the deck, which their skills read) against a
// steady file of slimes; the pictures of every frame for `seconds` go to `watch`.
template <typename Watch>
void PlayWith(BattleScene& battle, std::vector<int> kinds, double seconds, Watch watch) {
    std::string script;
    for (int second = 1; second <= 60; ++second) script += "1," + std::to_string(second) + ",0,0\n";
    battle.SetChapter(script);
    InvenData& inven = *SaveData::invenData;
    std::vector<int> deck = kinds;
    for (int filler : {kCannon, 1, 2, kMulti, 4, 5})
        if (deck.size() < 6 && std::find(deck.begin(), deck.end(), filler) == deck.end()) deck.push_back(filler);
    inven.decklist.at(inven.selectDeck) = deck;
    for (int kind : deck) inven.GetInvenData(kind)->isGain = true;
    battle.Enter();
    ASSERT_TRUE(battle.WaitForPlay());
    for (int kind : kinds) ASSERT_TRUE(battle.Grid().CreateMyTank(kind));
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
        battle.Step();
        watch(EffectPictures(battle.eng));
    }
}

TEST_F(BattleSceneTest, MinesBeamsAndTornadoesAreDrawnAsThemselvesAtASizeThatReads) {
    // The largest picture seen of each while the three tanks fight.
    engine::Rect mine, beam, tornado;
    auto keep = [](engine::Rect& best, const engine::Rect& r) {
        if (r.Width() * r.Height() > best.Width() * best.Height()) best = r;
    };
    PlayWith(*this, {kMine, kLaser, kWind}, 14, [&](const std::vector<Seen>& pictures) {
        for (const Seen& p : pictures) {
            if (p.look.kind == art::LookKind::Bullet && p.look.variant == kMine) keep(mine, p.rect);
            if (p.look.kind != art::LookKind::Effect) continue;
            if (p.look.effect == art::EffectKind::Laser) keep(beam, p.rect);
            if (p.look.effect == art::EffectKind::Tornado) keep(tornado, p.rect);
        }
    });
    EXPECT_GE(mine.Width(), 40.0f) << "a mine on the road";
    EXPECT_GT(beam.Height(), 150.0f) << "the laser tank's shot is a beam down the road";
    EXPECT_GE(beam.Width(), 30.0f);
    EXPECT_GE(tornado.Height(), 120.0f) << "the wind tank's tornado stands on the road";
    EXPECT_GT(tornado.Height(), tornado.Width()) << "a funnel, taller than wide";
}

TEST_F(BattleSceneTest, ShotsInFlightAreDrawnLargeEnoughToFollow) {
    int seen = 0;
    float smallest = 1e9f;
    PlayWith(*this, {kCannon, kMulti, kRocket}, 6, [&](const std::vector<Seen>& pictures) {
        for (const Seen& p : pictures) {
            if (p.look.kind != art::LookKind::Bullet) continue;
            smallest = std::min(smallest, std::min(p.rect.Width(), p.rect.Height()));
            ++seen;
        }
    });
    ASSERT_GT(seen, 0) << "the tanks fire";
    EXPECT_GE(smallest, 40.0f) << "a shot a fifth of a tile's width is lost in a busy frame";
}

TEST(ProceduralArtEffects, MinesBeamsAndTornadoesHaveLooksOfTheirOwn) {
    using art::EffectKind;
    const art::SpriteLook mine = art::SpriteLookTable::Find("Bullets", "bullet_8");
    const art::SpriteLook cannonBall = art::SpriteLookTable::Find("Bullets", "bullet_0");
    const art::SpriteLook beam = art::SpriteLookTable::Find("Battle", "laser_beam");
    const art::SpriteLook tornado = art::SpriteLookTable::Find("Battle", "tornado_2");
    EXPECT_EQ(mine.variant, kMine);
    EXPECT_NE(mine, cannonBall);
    EXPECT_EQ(beam.effect, EffectKind::Laser);
    EXPECT_EQ(art::ProceduralArt::FitOf(beam), art::ProceduralArt::Fit::Stretched) << "a beam stretches along its length";
    EXPECT_EQ(tornado.effect, EffectKind::Tornado);
    EXPECT_NE(tornado, art::SpriteLookTable::Find("Battle", "tornado_3")) << "the frames of the swirl differ";
    // A tall tornado is painted over its whole rectangle, not as a square in the middle of it.
    const art::ArtImage funnel = art::ProceduralArt::Paint(tornado, art::ProceduralArt::PlanFor(tornado, 60, 120));
    auto inked = [&](int row) {
        int n = 0;
        for (int x = 0; x < funnel.width; ++x) n += (funnel.argb[static_cast<std::size_t>(row * funnel.width + x)] >> 24) > 40;
        return n;
    };
    EXPECT_GT(inked(10), 0) << "the funnel's top reaches the top of a tall rectangle";
    EXPECT_GT(inked(10), inked(100)) << "wide at the top, narrow at the foot";
}

}  // namespace

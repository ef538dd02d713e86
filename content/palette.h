#pragma once

// The game's flat colours (see the look in the game's design notes): warm browns for cover,
// concrete greys for walls, olive and khaki soldiers, pale zombies, a yellow-orange accent on
// objectives, white HUD text on translucent dark panels, a red health bar and gold coins.
namespace sl::content::palette {

// Cover and props.
constexpr unsigned kCrate = 0x9c6b3c;
constexpr unsigned kCrateDark = 0x7a5230;
constexpr unsigned kSandbag = 0xb59a6a;
constexpr unsigned kWood = 0x8a6440;
constexpr unsigned kWoodDark = 0x5e4229;
constexpr unsigned kDrum = 0xb8322a;

// Walls and buildings.
constexpr unsigned kConcrete = 0x8c8f91;
constexpr unsigned kConcreteDark = 0x6d7073;
constexpr unsigned kConcreteLight = 0xa9acad;
constexpr unsigned kBrick = 0x8e5a48;
constexpr unsigned kRoof = 0x4f4a45;
constexpr unsigned kMetal = 0x5d646b;
constexpr unsigned kMetalDark = 0x3c4147;
constexpr unsigned kRust = 0x7d4a2e;

// Ground.
constexpr unsigned kDirt = 0x7b7560;
constexpr unsigned kAsphalt = 0x45474a;
constexpr unsigned kGrass = 0x5f7340;
constexpr unsigned kSand = 0xb7a27a;
constexpr unsigned kTiles = 0x9a9486;
constexpr unsigned kRock = 0x77736b;
constexpr unsigned kLeaves = 0x3f5a2c;

// Vehicles.
constexpr unsigned kArmyGreen = 0x4b5a32;
constexpr unsigned kArmyGreenDark = 0x36412a;
constexpr unsigned kTyre = 0x222222;

// People.
constexpr unsigned kOlive = 0x556b2f;
constexpr unsigned kKhaki = 0xb3a06f;
constexpr unsigned kHelmet = 0x2f3a2f;
constexpr unsigned kSkin = 0xc99b78;
constexpr unsigned kOfficerGrey = 0x4a5058;
constexpr unsigned kZombieSkin = 0x9aa89a;
constexpr unsigned kZombieCloth = 0x6f7566;
constexpr unsigned kTornRed = 0x8b1a1a;
constexpr unsigned kGunMetal = 0x2b2b2b;

// Accents.
constexpr unsigned kObjective = 0xffa41b;  // yellow-orange: objectives and their markers
constexpr unsigned kBarrierRed = 0xc23b22;
constexpr unsigned kBarrierWhite = 0xe8e4da;
constexpr unsigned kLamp = 0xffd27a;
constexpr unsigned kMuzzleFlash = 0xffd36b;
constexpr unsigned kFire = 0xff6a1a;
constexpr unsigned kSmoke = 0x3a3a3a;
constexpr unsigned kSparks = 0xfff06a;
constexpr unsigned kScreenGlow = 0x7fd4ff;

// HUD.
constexpr unsigned kHudPanel = 0x101418;
constexpr float kHudPanelAlpha = 0.72f;
constexpr unsigned kHudText = 0xffffff;
constexpr unsigned kHealthRed = 0xd7261e;
constexpr unsigned kCoinGold = 0xffc83d;
constexpr unsigned kButton = 0x2a3138;
constexpr unsigned kButtonAccent = 0xe0862a;
constexpr unsigned kGood = 0x5fbf4a;
constexpr unsigned kBad = 0xc8372d;

}  // namespace sl::content::palette

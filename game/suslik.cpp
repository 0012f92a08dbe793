// The rules of the game: every event handler of Form1.

#include "game/suslik.h"

#include "game/counter_label.h"

#include <cstdint>

namespace game {
namespace {

using scene::saturate;

using ImageSlot = scene::Image* TForm1::*;
using LabelSlot = scene::Label* TForm1::*;

// What each weapon puts on the gunner and the projectile when chosen, what it
// spends, where its kills are counted and what it leaves behind.
struct WeaponRow {
    ImageSlot ready;      // copied into Image1 on selection
    ImageSlot firing;     // copied into Image2
    ImageSlot projectile; // copied into Image3
    int interval;         // of Timer1 while it flies
    LabelSlot ammo;       // null: unlimited
    LabelSlot kills;
    ImageSlot trophy;
};

// clang-format off
constexpr WeaponRow weapons[] = {
    /* 1 slingshot       */ {&TForm1::Image10, &TForm1::Image11, &TForm1::Image4,  100,  nullptr,         &TForm1::Label2,  &TForm1::Image5},
    /* 2 crossbow        */ {&TForm1::Image12, &TForm1::Image13, &TForm1::Image8,  100,  &TForm1::Label3,  &TForm1::Label4,  &TForm1::Image9},
    /* 3 pistol          */ {&TForm1::Image16, &TForm1::Image17, &TForm1::Image14, 100,  &TForm1::Label5,  &TForm1::Label6,  &TForm1::Image15},
    /* 4 plasmagun       */ {&TForm1::Image20, &TForm1::Image21, &TForm1::Image18, 100,  &TForm1::Label7,  &TForm1::Label8,  &TForm1::Image19},
    /* 5 rocket launcher */ {&TForm1::Image24, &TForm1::Image25, &TForm1::Image22, 100,  &TForm1::Label9,  &TForm1::Label10, &TForm1::Image23},
    /* 6 Electrogun      */ {&TForm1::Image28, &TForm1::Image29, &TForm1::Image26, 10,   &TForm1::Label11, &TForm1::Label12, &TForm1::Image27},
    /* 7 nuclear bomb    */ {nullptr,          nullptr,          &TForm1::Image31, 1000, &TForm1::Label13, &TForm1::Label14, &TForm1::Image32},
};
// clang-format on

const WeaponRow& weaponRow(int number) { return weapons[number - 1]; }

// Ammunition rewards, paid after each kill on the new kill total: the label
// of every row whose divisor divides the total goes up by one, row by row.
struct RewardRow {
    int divisor;
    LabelSlot ammo;
};

constexpr RewardRow rewards[] = {
    {2, &TForm1::Label3},   // crossbow
    {5, &TForm1::Label5},   // pistol
    {10, &TForm1::Label7},  // plasmagun
    {20, &TForm1::Label9},  // rocket launcher
    {20, &TForm1::Label11}, // Electrogun
    {100, &TForm1::Label13} // nuclear bomb
};

// Always inline: the WebAssembly build's compiler left it a call, with a
// frame of its own, for every suslik of a Timer2 tick.
[[gnu::always_inline]] inline void moveBy(scene::Control& control, int dx, int dy)
{
    if (dy != 0)
        control.setTop(saturate(std::int64_t{control.Top()} + dy));
    if (dx != 0)
        control.setLeft(saturate(std::int64_t{control.Left()} + dx));
}

// Puts the suslik in a new hole at a random place, in a row from 32 to 431.
void placeInNewHole(scene::Image& suslik, scene::Shape& hole, scene::Random& random)
{
    suslik.setTop(random.below(400) + 32);
    suslik.setLeft(random.below(480));
    hole.setTop(suslik.Top());
    hole.setLeft(suslik.Left());
}

// Whether a projectile at corner p lies in the box around suslik s, widened
// by `radius` on each side. Only the top-left corners count.
bool isHit(const scene::Control& p, const scene::Control& s, int radius)
{
    const std::int64_t top = p.Top(), left = p.Left();
    return std::int64_t{s.Top()} - 8 - radius <= top && top <= std::int64_t{s.Top()} + 24 + radius &&
           std::int64_t{s.Left()} - 8 - radius <= left && left <= std::int64_t{s.Left()} + 24 + radius;
}

} // namespace

TForm1::TForm1(scene::Platform& platform) : Form(platform)
{
    createLayout();
    FormCreate();
}

void TForm1::FormCreate()
{
    weapon = Slingshot;
    power = 1;
}

void TForm1::exit1Click() { platform().terminate(); }

// ---- Weapons, aiming and power ------------------------------------------

void TForm1::selectWeapon(int number)
{
    const WeaponRow& row = weaponRow(number);
    Image1->setPicture((this->*row.ready)->Picture());
    Image2->setPicture((this->*row.firing)->Picture());
    Image3->setPicture((this->*row.projectile)->Picture());
    Timer1->setInterval(row.interval);
    weapon = number;
}

void TForm1::slingshot1Click() { selectWeapon(Slingshot); }
void TForm1::crossbow1Click() { selectWeapon(Crossbow); }
void TForm1::pistol1Click() { selectWeapon(Pistol); }
void TForm1::plasmagun1Click() { selectWeapon(Plasmagun); }
void TForm1::rocketlauncher1Click() { selectWeapon(RocketLauncher); }
void TForm1::Electrogun1Click() { selectWeapon(Electrogun); }

void TForm1::left1Click()
{
    moveBy(*Image1, -8, 0);
    moveBy(*Image2, -8, 0);
}

void TForm1::right1Click()
{
    moveBy(*Image1, 8, 0);
    moveBy(*Image2, 8, 0);
}

void TForm1::power1Click()
{
    power = saturate(std::int64_t{power} + 1);
    if (power > 1)
        power2->setEnabled(true);
}

void TForm1::power2Click()
{
    --power;
    if (power == 1)
        power2->setEnabled(false);
}

// ---- Susliks -------------------------------------------------------------

void TForm1::suslik1Click()
{
    ++suslikCount;
    scene::Random& random = platform().random;
    random.reseed();
    scene::Image& suslik = createImage();
    susliks.push_back(&suslik);
    scene::Shape& hole = createShape();
    holes.push_back(&hole);
    setParent(suslik);
    setParent(hole);
    suslik.setPicture(Image6->Picture());
    hole.setPen(scene::clWhite);
    hole.setHeight(33);
    hole.setWidth(33);
    placeInNewHole(suslik, hole, random);
}

void TForm1::Timer2Timer()
{
    Image30->setVisible(false);
    for (std::size_t i = 0; i < std::size_t(suslikCount); ++i) {
        scene::Image& suslik = *susliks[i];
        scene::Shape& hole = *holes[i];
        const std::int64_t d = std::int64_t{hole.Top()} - suslik.Top();
        if (0 <= d && d < 32)
            moveBy(suslik, 0, -1); // climbing out of the hole
        else
            moveBy(suslik, 0, 1); // walking down the field
        if (std::int64_t{hole.Top()} - suslik.Top() == 32)
            hole.setTop(0);
        if (suslik.Top() == 513)
            gameOver();
    }
}

// ---- Shooting and flight -------------------------------------------------

void TForm1::setWeaponCommandsEnabled(bool enabled)
{
    for (scene::MenuItem* item : {slingshot1, crossbow1, pistol1, plasmagun1, rocketlauncher1, Electrogun1})
        item->setEnabled(enabled);
}

void TForm1::shoot2Click()
{
    // Out of ammunition: fall back down the chain to a weapon that has some.
    // The Electrogun's test is made twice on purpose: the first gives back
    // the ordinary flight interval, the second the plasmagun.
    if (weapon == Electrogun && isEmptySupply(*Label11))
        Timer1->setInterval(100);
    if (weapon == Electrogun && isEmptySupply(*Label11))
        weapon = Plasmagun;
    if (weapon == RocketLauncher && isEmptySupply(*Label9))
        weapon = Plasmagun;
    if (weapon == Plasmagun && isEmptySupply(*Label7))
        weapon = Pistol;
    if (weapon == Pistol && isEmptySupply(*Label5))
        weapon = Crossbow;
    if (weapon == Crossbow && isEmptySupply(*Label3))
        weapon = Slingshot;

    Timer1->setEnabled(true);
    scene::Random& random = platform().random;
    random.reseed();
    Image2->setVisible(true);
    Image1->setVisible(false);
    drift = random.below(33) - 16;
    flightSteps = power;
    Image3->setVisible(true);
    Image3->setTop(saturate(std::int64_t{Image1->Top()} - 16));
    Image3->setLeft(saturate(std::int64_t{Image1->Left()} + 24));

    // The slingshot's stones are unlimited; the bomb is spent at its launch.
    if (weapon != Slingshot && weapon != NuclearBomb)
        addToCount(*(this->*weaponRow(weapon).ammo), -1);

    setWeaponCommandsEnabled(false);
}

void TForm1::Timer1Timer()
{
    // Only the slingshot, the pistol and the rocket drift.
    if (weapon == Crossbow || weapon == Plasmagun || weapon == Electrogun || weapon == NuclearBomb)
        drift = 0;
    int radius = weapon == RocketLauncher ? 50 : 0;
    power1->setEnabled(false);
    shoot2->setEnabled(false);
    Image1->setVisible(true);
    Image2->setVisible(false);

    if (weapon == Pistol || weapon == Plasmagun)
        flightSteps = 8;
    if (weapon == Electrogun)
        flightSteps = 1;
    if (weapon == NuclearBomb) {
        flightSteps = 0;
        radius = 500;
    }

    moveBy(*Image3, 0, saturate(-8 * std::int64_t{flightSteps}));
    moveBy(*Image3, drift, 0);
    flightSteps = saturate(std::int64_t{flightSteps} - 1);
    // Straight shots and the bomb are tested at every tick.
    if (weapon == Pistol || weapon == Plasmagun || weapon == Electrogun || weapon == NuclearBomb)
        flightSteps = 0;

    if (flightSteps == 0) {
        for (std::size_t i = 0; i < std::size_t(suslikCount); ++i) {
            if (isHit(*Image3, *susliks[i], radius))
                killSuslik(i);
            // The end-of-shot test follows every suslik's, but it looks only
            // at the weapon and the projectile's place, which no kill
            // changes: its answer after the first stands for the whole scan,
            // and testing again in this tick changes nothing further.
            if (i == 0)
                endOfShotTest();
        }
        // A shot at an empty field still ends where the scan was due, so
        // that no shot can lock the game.
        if (suslikCount == 0)
            endOfShotTest();
    }

    if (weapon == NuclearBomb)
        selectWeapon(Slingshot); // after a strike the gunner has the slingshot again
    if (count(*Label13) > 0)
        Nuclearbomb1->setEnabled(true);
}

void TForm1::endOfShotTest()
{
    // Lobbed shots end where they land, straight ones above the client area,
    // the rocket and the bomb at their first test.
    if (!(weapon == Slingshot || weapon == Crossbow || Image3->Top() < 0 || weapon == RocketLauncher ||
          weapon == NuclearBomb))
        return;
    Image30->setTop(saturate(std::int64_t{Image3->Top()} - 24));
    Image30->setLeft(saturate(std::int64_t{Image3->Left()} - 24));
    if (weapon == RocketLauncher)
        Image30->setVisible(true); // the rocket's explosion
    Image3->setVisible(false);
    Timer1->setEnabled(false);
    shoot2->setEnabled(true);
    power1->setEnabled(true);
    setWeaponCommandsEnabled(true);
}

// ---- Kills and rewards ---------------------------------------------------

void TForm1::killSuslik(std::size_t i)
{
    scene::Image& suslik = *susliks[i];
    scene::Shape& hole = *holes[i];
    const WeaponRow& fired = weaponRow(weapon);

    ++killCount;
    scene::Image& trophy = createImage();
    trophies.push_back(&trophy);
    setParent(trophy);
    trophy.setTop(suslik.Top());
    trophy.setLeft(suslik.Left());
    trophy.setPicture((this->*fired.trophy)->Picture());
    addToCount(*(this->*fired.kills), 1);

    for (const RewardRow& reward : rewards)
        if (killCount % reward.divisor == 0)
            addToCount(*(this->*reward.ammo), 1);

    // The suslik goes back into a new hole somewhere else.
    scene::Random& random = platform().random;
    random.reseed();
    placeInNewHole(suslik, hole, random);

    // Every kill makes all susliks 5 % faster.
    const auto interval = static_cast<unsigned>(Timer2->Interval());
    if (interval > 1)
        Timer2->setInterval(static_cast<int>(interval * 95u / 100u));
}

// ---- Nuclear bomb --------------------------------------------------------

void TForm1::Nuclearbomb1Click()
{
    Image3->setTop(32);
    Image3->setLeft(0);
    Image3->setPicture(Image31->Picture());
    Image3->setHeight(433);
    Image3->setWidth(513);
    Image3->setVisible(true);
    weapon = NuclearBomb;
    Timer1->setEnabled(true);
    Timer1->setInterval(1000);
    Nuclearbomb1->setEnabled(false);
    addToCount(*Label13, -1);
}

// ---- Game over and finale ------------------------------------------------

void TForm1::gameOver()
{
    Shape1->setVisible(false);
    Timer1->setEnabled(false);
    Timer2->setEnabled(false);
    Timer3->setEnabled(true);
    for (scene::Image* image :
         {Image1,  Image2,  Image3,  Image4,  Image5,  Image6,  Image7,  Image8,  Image9,  Image10, Image11,
          Image12, Image13, Image14, Image15, Image16, Image17, Image18, Image19, Image20, Image21, Image22,
          Image23, Image24, Image25, Image26, Image27, Image28, Image29, Image30, Image31, Image32})
        image->setVisible(false);
    for (scene::Label* label : {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9,
                                Label10, Label11, Label12, Label13, Label14})
        label->setVisible(false);
    for (scene::Image* trophy : trophies)
        trophy->setVisible(false);
    for (std::size_t i = 0; i < std::size_t(suslikCount); ++i) {
        susliks[i]->setVisible(false);
        holes[i]->setVisible(false);
    }
    setWidth(300);
    setHeight(200);
}

void TForm1::Timer3Timer()
{
    ++finaleTicks;
    if (finaleTicks < 50)
        Image33->setVisible(true);
    if (finaleTicks >= 50)
        Image34->setVisible(true);
    if (finaleTicks >= 100) {
        Image33->setVisible(false);
        Image34->setVisible(false);
        const int g = (99 - finaleTicks) & 0xff;
        setColor(scene::Color::rgb(255, g, g));
    }
    if (finaleTicks == 355)
        Timer3->setEnabled(false);
}

} // namespace game

#pragma once

#include "scene/form.h"

#include <vector>

namespace game {

// The weapon numbers, in the order of the weapon menu. `weapon` stays a plain
// integer, so the rules read as tests on it.
enum WeaponNumber : int {
    Slingshot = 1,
    Crossbow = 2,
    Pistol = 3,
    Plasmagun = 4,
    RocketLauncher = 5,
    Electrogun = 6,
    NuclearBomb = 7,
};

// The game's one window: the field, the gunner, the side panel, the hidden
// picture store, the menu, the three timers, and every rule of the game.
// It is built from the layout tables in layout.cpp; the handlers are in
// suslik.cpp.
class TForm1 final : public scene::Form {
public:
    explicit TForm1(scene::Platform& platform);

    // Private state, readable by the script driver and the tests.
    int Weapon() const { return weapon; }
    int Power() const { return power; }
    int FlightSteps() const { return flightSteps; }
    int Drift() const { return drift; }
    int KillCount() const { return killCount; }
    int SuslikCount() const { return suslikCount; }
    int FinaleTicks() const { return finaleTicks; }
    const std::vector<scene::Image*>& Trophies() const { return trophies; }
    const std::vector<scene::Image*>& Susliks() const { return susliks; }
    const std::vector<scene::Shape*>& Holes() const { return holes; }

    // Event handlers, bound by the layout.
    void FormCreate();
    void exit1Click();
    void left1Click();
    void right1Click();
    void power1Click();
    void shoot2Click();
    void power2Click();
    void slingshot1Click();
    void crossbow1Click();
    void pistol1Click();
    void plasmagun1Click();
    void rocketlauncher1Click();
    void Electrogun1Click();
    void Nuclearbomb1Click();
    void suslik1Click();
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();

    // Layout controls, in layout order.
    scene::Shape* Shape1 = nullptr;
    scene::Image* Image1 = nullptr;
    scene::Image* Image2 = nullptr;
    scene::Image* Image3 = nullptr;
    scene::Image* Image4 = nullptr;
    scene::Label* Label1 = nullptr;
    scene::Image* Image5 = nullptr;
    scene::Label* Label2 = nullptr;
    scene::Image* Image6 = nullptr;
    scene::Image* Image7 = nullptr;
    scene::Image* Image8 = nullptr;
    scene::Label* Label3 = nullptr;
    scene::Image* Image9 = nullptr;
    scene::Label* Label4 = nullptr;
    scene::Image* Image10 = nullptr;
    scene::Image* Image11 = nullptr;
    scene::Image* Image12 = nullptr;
    scene::Image* Image13 = nullptr;
    scene::Image* Image14 = nullptr;
    scene::Image* Image15 = nullptr;
    scene::Image* Image16 = nullptr;
    scene::Image* Image17 = nullptr;
    scene::Label* Label5 = nullptr;
    scene::Label* Label6 = nullptr;
    scene::Image* Image18 = nullptr;
    scene::Image* Image19 = nullptr;
    scene::Image* Image20 = nullptr;
    scene::Image* Image21 = nullptr;
    scene::Label* Label7 = nullptr;
    scene::Label* Label8 = nullptr;
    scene::Image* Image22 = nullptr;
    scene::Image* Image23 = nullptr;
    scene::Image* Image24 = nullptr;
    scene::Image* Image25 = nullptr;
    scene::Image* Image26 = nullptr;
    scene::Image* Image27 = nullptr;
    scene::Image* Image28 = nullptr;
    scene::Image* Image29 = nullptr;
    scene::Image* Image30 = nullptr;
    scene::Label* Label9 = nullptr;
    scene::Label* Label10 = nullptr;
    scene::Label* Label11 = nullptr;
    scene::Label* Label12 = nullptr;
    scene::Image* Image31 = nullptr;
    scene::Image* Image32 = nullptr;
    scene::Label* Label13 = nullptr;
    scene::Label* Label14 = nullptr;
    scene::Image* Image33 = nullptr;
    scene::Image* Image34 = nullptr;

    // Menu MainMenu1.
    scene::MenuItem* File1 = nullptr;
    scene::MenuItem* exit1 = nullptr;
    scene::MenuItem* move1 = nullptr;
    scene::MenuItem* left1 = nullptr;
    scene::MenuItem* right1 = nullptr;
    scene::MenuItem* shoot1 = nullptr;
    scene::MenuItem* power1 = nullptr;
    scene::MenuItem* shoot2 = nullptr;
    scene::MenuItem* power2 = nullptr;
    scene::MenuItem* weapon1 = nullptr;
    scene::MenuItem* slingshot1 = nullptr;
    scene::MenuItem* crossbow1 = nullptr;
    scene::MenuItem* pistol1 = nullptr;
    scene::MenuItem* plasmagun1 = nullptr;
    scene::MenuItem* rocketlauncher1 = nullptr;
    scene::MenuItem* Electrogun1 = nullptr;
    scene::MenuItem* Nuclearbomb1 = nullptr;
    scene::MenuItem* suslik1 = nullptr;

    scene::Timer* Timer1 = nullptr;
    scene::Timer* Timer2 = nullptr;
    scene::Timer* Timer3 = nullptr;

private:
    void createLayout();
    void selectWeapon(int number);
    void killSuslik(std::size_t i);
    // Ends the shot if its end is due.
    void endOfShotTest();
    void gameOver();
    void setWeaponCommandsEnabled(bool enabled);

    int weapon = 0;
    int power = 0;
    int flightSteps = 0;
    int drift = 0;
    int killCount = 0;
    int suslikCount = 0;
    int finaleTicks = 0;
    std::vector<scene::Image*> trophies;
    std::vector<scene::Image*> susliks;
    std::vector<scene::Shape*> holes;
};

} // namespace game

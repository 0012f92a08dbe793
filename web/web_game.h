#pragma once

#include "scene/bitmap.h"
#include "scene/form.h"

#include <functional>
#include <memory>
#include <span>

namespace web {

// Makes the game's form on the platform the page gives it.
using FormMaker = std::function<std::unique_ptr<scene::Form>(scene::Platform&)>;

// What the page tells the player once a game is over: whether its finale
// has played to the end, and how many kills it made.
struct Outcome {
    bool over = false;
    int kills = 0;
};
using OutcomeReader = std::function<Outcome(const scene::Form&)>;

// Starts the game in the page: the browser's clock for the timers, a random
// source seeded from the browser, the form made by `makeForm`, and the page
// around it showing `pictures` (their files are pictures/<id>.png beside the
// page). The game runs until its form asks to terminate (exit1): then every
// timer stops, the form and all its controls are released once the running
// handler returns, and the page says that the game has ended. With
// `outcome`, the page offers a new game with the kill total once the game
// is over, and at exit1. While the page is hidden, the timers are paused.
void startGame(const FormMaker& makeForm, std::span<const scene::PictureInfo> pictures,
               OutcomeReader outcome = {});

} // namespace web

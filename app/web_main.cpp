// The game in a web page: the same Form1, with the browser's front end.

#include "game/pictures.h"
#include "game/suslik.h"
#include "web/web_game.h"

int main()
{
    web::startGame(
        [](scene::Platform& platform) { return std::make_unique<game::TForm1>(platform); }, game::pictureSet,
        [](const scene::Form& form) {
            // Over once the finale has started and its timer has stopped.
            const auto& game = static_cast<const game::TForm1&>(form);
            return web::Outcome{game.FinaleTicks() > 0 && !game.Timer3->Enabled(), game.KillCount()};
        });
}

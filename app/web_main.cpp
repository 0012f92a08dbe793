// The game in a web page: the same Form1, with the browser's front end.

#include "game/pictures.h"
#include "game/suslik.h"
#include "web/web_game.h"

int main()
{
    web::startGame([](scene::Platform& platform) { return std::make_unique<game::TForm1>(platform); },
                   game::pictureSet);
}

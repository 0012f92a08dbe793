# The folders that hold the game's C++ sources, the tests' and the tools':
# the format check and the static checks both go through these.
set(SUSLIK_SOURCE_FOLDERS scene game desktop web app script tools tests bench packaging)
# Files that must not build (the layers' tests include across layers on
# purpose), which the static checks leave out.
set(SUSLIK_NOT_BUILDING_FOLDERS tests/layers)

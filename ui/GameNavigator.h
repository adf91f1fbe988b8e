#pragma once

// What a game screen may ask of the screen that shows it. The title hands itself to each game
// screen it builds; a screen run on its own (tests, benches, a scene of its own) has none.
class GameNavigator {
public:
    // The player left the game: bring the menus back.
    virtual void returnToTitle() = 0;

protected:
    ~GameNavigator() = default;
};

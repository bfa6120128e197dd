// The game's dialog, store and results screen as other screens reach them: through the objects the game
// names for them.
#pragma once

class GameControllerScript;
class ModalController;
class StoreController;
class WonStarsScreen;

/// Null while the game has no dialog.
ModalController* gameDialog(const GameControllerScript* game);
/// Null while the game has no store.
StoreController* gameStore(const GameControllerScript* game);
/// Null while the game has no results screen.
WonStarsScreen* gameResults(const GameControllerScript* game);

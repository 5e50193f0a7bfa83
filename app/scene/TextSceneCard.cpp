/*
 * Construction hands the parent to SceneCard and sets up nothing else.
 */
#include "TextSceneCard.h"

TextSceneCard::TextSceneCard(QObject *parent) : SceneCard(parent) {}

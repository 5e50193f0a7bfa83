import QtQuick
import Koutou

// The learner's favorite scenes (its controller is a UserFavorite).
SceneListView {}

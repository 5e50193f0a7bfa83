import QtQuick
import Koutou

// The learner's past practices (its controller is a UserHistory).
SceneListView {}

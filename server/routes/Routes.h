#pragma once

#include "RouteContext.h"
#include "Router.h"
#include "SeedData.h"

#include "HttpMessage.h"

namespace koutou {

// Each group registers its paths.
void addUserRoutes(Router &router,
                   RouteContext &context); // user record, nickname, settings, deletion
void addSignInRoutes(Router &router, RouteContext &context);    // verify code, sign-in
void addSceneRoutes(Router &router, RouteContext &context);     // scene content, lists, favorites
void addPracticeRoutes(Router &router, RouteContext &context);  // reports, history, recordings
void addCourseRoutes(Router &router, RouteContext &context);    // courses and study states
void addLevelTestRoutes(Router &router, RouteContext &context); // the placement test
void addSpeechRoutes(Router &router, RouteContext &context);    // synthesis, recognition, scoring
void addPhotoRoutes(Router &router, RouteContext &context);     // photo parse and translation
void addLanguageRoutes(Router &router,
                       RouteContext &context); // answers, translation, scene by topic
void addFreeTalkRoutes(Router &router, RouteContext &context); // free-talk exchanges
// A learner's weak sounds and daily scores, from the stored reports.
void addProgressRoutes(Router &router, RouteContext &context,
                       const std::vector<SoundDrill> &drills);
// GET of the seed's pictures and the learners' photos.
void addFileRoutes(Router &router, RouteContext &context);
// GET /healthz, for a load balancer in front of several instances.
void addHealthRoutes(Router &router, RouteContext &context);

} // namespace koutou

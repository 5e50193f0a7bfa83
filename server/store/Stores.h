/*
 * Builds the table stores over one shared Database, so code that is handed a Stores can reach each
 * of them without constructing its own. The database is held by reference, not owned: it must be
 * created before this object and outlive it.
 */
#pragma once

#include "ConversationStore.h"
#include "CourseStore.h"
#include "Database.h"
#include "FavoriteStore.h"
#include "LevelTestStore.h"
#include "PhotoStore.h"
#include "RecordingStore.h"
#include "ReportStore.h"
#include "SceneStore.h"
#include "UserStore.h"
#include "VerifyCodeStore.h"

namespace koutou {

// Every table's access, over one database.
struct Stores
{
    explicit Stores(Database &db)
        : database(db), users(db), verifyCodes(db), scenes(db), favorites(db), reports(db),
          recordings(db), courses(db), levelTests(db), conversations(db), photos(db)
    {
    }

    // For a write that spans several tables: database.write([&](SqlConnection &db) {...}).
    Database &database;
    UserStore users;
    VerifyCodeStore verifyCodes;
    SceneStore scenes;
    FavoriteStore favorites;
    ReportStore reports;
    RecordingStore recordings;
    CourseStore courses;
    LevelTestStore levelTests;
    ConversationStore conversations;
    PhotoStore photos;
};

} // namespace koutou

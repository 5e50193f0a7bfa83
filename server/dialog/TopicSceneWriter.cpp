/*
 * Builds a scene for a topic in up to three attempts, each a fallback for the one before. write()
 * turns the topic into keywords, scores every seed scene and adapts the best one if it scores high
 * enough. Otherwise gathered() collects single turns that share a word with the topic, and if they
 * are too few, the general conversation is used. That conversation is parsed once at construction
 * and also fills up short scenes. The material and the Chinese index are held by reference and
 * must outlive the writer.
 */
#include "TopicSceneWriter.h"

#include "TextNormaliser.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

extern const char *const koutouGeneralSceneJson;

namespace koutou {

namespace {

// Malformed JSON or a missing title, text, roles or lines throws, and so stops the construction of
// the writer. Only "pictureOf" may be absent, which leaves the id empty.
MaterialScene generalScene()
{
    const nlohmann::json data = nlohmann::json::parse(koutouGeneralSceneJson);
    MaterialScene scene;
    // The general conversation shows the picture of a seed scene of the same
    // kind of talk.
    scene.id = data.value("pictureOf", std::string());
    scene.title = data.at("title").get<std::string>();
    scene.text = data.at("text").get<std::string>();
    const auto roles = data.at("roles").get<std::vector<std::string>>();
    const auto &lines = data.at("lines");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Roles alternate by position and are read unchecked, so the data must name at least two.
        scene.lines.push_back(PracticeLine{roles[i % 2], lines[i].at("en").get<std::string>(),
                                           lines[i].at("cn").get<std::string>()});
    }
    return scene;
}

// The Chinese characters (three bytes each in UTF-8) of a text, two by two.
std::set<std::string> chineseBigrams(const std::string &text)
{
    // An empty string in characters marks anything that is not Chinese, so no pair reaches across
    // a space, a digit or a Latin letter. "在餐厅点餐" gives 在餐, 餐厅, 厅点 and 点餐.
    std::set<std::string> bigrams;
    std::vector<std::string> characters;
    for (std::size_t i = 0; i + 3 <= text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if ((lead >> 4) == 0xE) {
            const std::string character = text.substr(i, 3);
            if (TextNormaliser::hasChinese(character)) {
                characters.push_back(character);
            } else {
                characters.emplace_back();
            }
            i += 3;
        } else {
            characters.emplace_back();
            ++i;
        }
    }
    for (std::size_t i = 0; i + 1 < characters.size(); ++i) {
        if (!characters[i].empty() && !characters[i + 1].empty()) {
            bigrams.insert(characters[i] + characters[i + 1]);
        }
    }
    return bigrams;
}

// Two roles taking turns by position, so lines taken from elsewhere fit.
void recast(std::vector<PracticeLine> &lines, const std::string &teacher,
            const std::string &learner)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i].role = i % 2 == 0 ? teacher : learner;
    }
}

std::string shortened(const std::string &topic)
{
    // At most twelve characters of the topic in a title, cut on a character.
    std::string out;
    int characters = 0;
    for (std::size_t i = 0; i < topic.size() && characters < 12;) {
        const unsigned char lead = static_cast<unsigned char>(topic[i]);
        // The lead byte tells how many bytes the character takes, so the cut falls between
        // characters.
        const std::size_t length = lead < 0x80          ? 1
                                   : (lead >> 5) == 0x6 ? 2
                                   : (lead >> 4) == 0xE ? 3
                                                        : 4;
        if (i + length > topic.size()) {
            break;
        }
        // Control characters such as line breaks are left out of the title and do not count
        // towards the twelve.
        if (lead >= 0x20 && lead != 0x7F) {
            out.append(topic, i, length);
            ++characters;
        }
        i += length;
    }
    const std::size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

} // namespace

TopicSceneWriter::TopicSceneWriter(const DialogMaterial &material,
                                   const TopicKeywords::ChineseIndex &chinese)
    : m_material(material), m_chinese(chinese), m_general(generalScene())
{
}

double TopicSceneWriter::score(const MaterialScene &scene, const TopicKeywords &keywords,
                               int levelIndex) const
{
    // The scene's keywords the topic names, a thing the topic is about
    // (coffee, airport, doctor) above the action around it (ordering, going).
    double score = 0;
    // A named topic counts six times its weight, 12 for a thing and 6 for an action, so it outdoes
    // a match with a single word of the lines, which adds 2 or 1 below.
    for (const std::string &topic : scene.topics) {
        if (keywords.mentions(topic)) {
            score += 6 * keywords.weight(topic);
        }
    }
    if (keywords.hasChinese()) {
        if (!scene.title.empty() && keywords.text().find(scene.title) != std::string::npos) {
            score += 8;
        } else {
            // Part of the title still counts: the topic "餐厅" shares one pair with the title
            // "在餐厅点餐" and adds 3, where the whole title would add 8.
            const std::set<std::string> topicBigrams = chineseBigrams(keywords.text());
            for (const std::string &bigram : chineseBigrams(scene.title)) {
                score += topicBigrams.count(bigram) * 3;
            }
        }
    }
    for (const std::string &word : keywords.english()) {
        score += double(scene.words.count(word)) * keywords.weight(word);
    }
    // Returns before the level is considered, so that a scene with no match cannot gain or lose by
    // its level.
    if (score <= 0) {
        return 0;
    }
    // Between two fitting conversations, the one nearer the learner's level.
    return score - 0.3 * std::abs(scene.levelIndex - levelIndex);
}

GeneratedScene TopicSceneWriter::adapt(const MaterialScene &scene,
                                       const std::vector<const MaterialScene *> &others) const
{
    GeneratedScene generated;
    generated.title = scene.title;
    generated.type = "DIALOG";
    generated.text = scene.text;
    generated.lines = scene.lines;
    generated.sourceSceneId = scene.id;
    if (generated.lines.size() > maxLines) {
        generated.lines.resize(maxLines);
    }
    // A short conversation goes on with the turns of the next fitting ones.
    for (const MaterialScene *other : others) {
        // Lines are added in pairs until there are six, so a scene of four takes one turn and a
        // scene of six or more takes none.
        for (std::size_t i = 0; i + 1 < other->lines.size() && generated.lines.size() < minLines;
             i += 2) {
            generated.lines.push_back(other->lines[i]);
            generated.lines.push_back(other->lines[i + 1]);
        }
    }
    for (std::size_t i = 0; i + 1 < m_general.lines.size() && generated.lines.size() < minLines;
         i += 2) {
        generated.lines.push_back(m_general.lines[i]);
        generated.lines.push_back(m_general.lines[i + 1]);
    }
    // Five lines have grown to seven by now and go back to six; a scene of nine ends with eight.
    if (generated.lines.size() % 2 == 1 && generated.lines.size() > minLines) {
        generated.lines.pop_back(); // end on the learner's turn
    }
    // Both roles are read unchecked, so the scene must have at least two lines.
    recast(generated.lines, scene.lines[0].role, scene.lines[1].role);
    return generated;
}

GeneratedScene TopicSceneWriter::gathered(const TopicKeywords &keywords,
                                          const std::string &topic) const
{
    // Turns (a teacher's line and the answer to it) that speak of the topic.
    std::vector<PracticeLine> lines;
    std::set<std::string> seen;
    std::map<std::string, int> turnsFrom;
    for (const MaterialScene &scene : m_material.scenes) {
        for (std::size_t i = 0; i + 1 < scene.lines.size() && lines.size() < maxLines; i += 2) {
            bool fits = false;
            for (const std::size_t k : {i, i + 1}) {
                for (const std::string &stem : TopicKeywords::stemsOf(scene.lines[k].en)) {
                    fits = fits || keywords.english().count(stem) > 0;
                }
            }
            // The test of fits comes first so that only turns really taken are remembered as seen.
            // A teacher's line that occurs in several scenes is used once.
            if (fits && seen.insert(scene.lines[i].en).second) {
                lines.push_back(scene.lines[i]);
                lines.push_back(scene.lines[i + 1]);
                ++turnsFrom[scene.id];
            }
        }
    }
    // Fewer than two turns are too little for a scene; the empty result tells write() to go on to
    // the general conversation.
    if (lines.size() < 4) {
        return {};
    }
    GeneratedScene generated;
    const std::string name = shortened(topic);
    generated.title = name.empty() ? m_general.title : "关于“" + name + "”的对话";
    generated.type = "DIALOG";
    generated.text = "围绕你给出的话题选出的对话练习。";
    generated.lines = std::move(lines);
    // The picture of the conversation most of the turns come from.
    int most = 0;
    // The map is ordered by id and the comparison is strict, so on a tie the smallest id gives the
    // picture.
    for (const auto &[id, turns] : turnsFrom) {
        if (turns > most) {
            most = turns;
            generated.sourceSceneId = id;
        }
    }
    for (std::size_t i = 0; i + 1 < m_general.lines.size() && generated.lines.size() < minLines;
         i += 2) {
        generated.lines.push_back(m_general.lines[i]);
        generated.lines.push_back(m_general.lines[i + 1]);
    }
    // The turns may come from scenes with different speakers, so all of them take the two roles of
    // the general conversation.
    recast(generated.lines, m_general.lines[0].role, m_general.lines[1].role);
    return generated;
}

GeneratedScene TopicSceneWriter::write(const std::string &level, const std::string &topic) const
{
    const TopicKeywords keywords(topic, m_chinese);
    const int levelIndex = m_material.levelIndex(level);
    std::vector<std::pair<double, const MaterialScene *>> ranked;
    if (!keywords.empty()) {
        for (const MaterialScene &scene : m_material.scenes) {
            const double s = score(scene, keywords, levelIndex);
            if (s > 0) {
                ranked.emplace_back(s, &scene);
            }
        }
    }
    // A stable sort keeps scenes of equal score in the order of the material, so the same topic
    // gives the same scene.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    // A named action alone scores 6 and still passes three levels away with 5.1, but not four
    // levels away with 4.8. One or two matching words of the lines are not enough.
    constexpr double fits = 5.0;
    if (!ranked.empty() && ranked.front().first >= fits) {
        std::vector<const MaterialScene *> others;
        // The runners-up follow in falling score, so a short scene is lengthened from the best of
        // them first.
        for (std::size_t i = 1; i < ranked.size(); ++i) {
            others.push_back(ranked[i].second);
        }
        return adapt(*ranked.front().second, others);
    }
    // Turns are compared by English stems, so a Chinese topic without a glossary word goes
    // straight to the general conversation.
    if (!keywords.english().empty()) {
        GeneratedScene scene = gathered(keywords, topic);
        if (!scene.lines.empty()) {
            return scene;
        }
    }
    // Nothing of the content fits: a friendly general conversation.
    return adapt(m_general, {});
}

} // namespace koutou

#pragma once

#include "DialogEngine.h"
#include "DialogMaterial.h"
#include "TopicKeywords.h"

#include <string>

namespace koutou {

// Writes a dialog scene for a topic the learner typed: the seed conversation
// that fits the topic best (its topics, title and lines, near the learner's
// level), lengthened where it is short; lines gathered from several
// conversations when only single lines fit; a general conversation when
// nothing does. Always a "DIALOG" of two roles taking turns, the teacher's
// first, at least six lines, every line with its Chinese.
class TopicSceneWriter
{
public:
    static constexpr std::size_t minLines = 6;
    static constexpr std::size_t maxLines = 12;

    TopicSceneWriter(const DialogMaterial &material, const TopicKeywords::ChineseIndex &chinese);

    GeneratedScene write(const std::string &level, const std::string &topic) const;

    // How well a conversation fits the topic (0: not at all).
    double score(const MaterialScene &scene, const TopicKeywords &keywords, int levelIndex) const;

private:
    GeneratedScene adapt(const MaterialScene &scene,
                         const std::vector<const MaterialScene *> &others) const;
    GeneratedScene gathered(const TopicKeywords &keywords, const std::string &topic) const;

    const DialogMaterial &m_material;
    const TopicKeywords::ChineseIndex &m_chinese;
    MaterialScene m_general;
};

} // namespace koutou

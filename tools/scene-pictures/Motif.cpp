#include "Motif.h"

#include "MotifDrawings.h"

#include <array>
#include <utility>

namespace {

struct KeywordMotif
{
    const char *keyword;
    Motif motif;
};

// Keywords as the content files write them, English and Chinese.
constexpr std::array kKeywords{
    KeywordMotif{"hotel", Motif::Hotel},
    KeywordMotif{"酒店", Motif::Hotel},
    KeywordMotif{"restaurant", Motif::Restaurant},
    KeywordMotif{"food", Motif::Restaurant},
    KeywordMotif{"cooking", Motif::Restaurant},
    KeywordMotif{"餐厅", Motif::Restaurant},
    KeywordMotif{"fruit", Motif::Fruit},
    KeywordMotif{"水果", Motif::Fruit},
    KeywordMotif{"doctor", Motif::Health},
    KeywordMotif{"health", Motif::Health},
    KeywordMotif{"hospital", Motif::Health},
    KeywordMotif{"pharmacy", Motif::Health},
    KeywordMotif{"医生", Motif::Health},
    KeywordMotif{"shopping", Motif::Shopping},
    KeywordMotif{"clothes", Motif::Shopping},
    KeywordMotif{"supermarket", Motif::Shopping},
    KeywordMotif{"购物", Motif::Shopping},
    KeywordMotif{"directions", Motif::Directions},
    KeywordMotif{"street", Motif::Directions},
    KeywordMotif{"map", Motif::Directions},
    KeywordMotif{"问路", Motif::Directions},
    KeywordMotif{"airport", Motif::Travel},
    KeywordMotif{"flight", Motif::Travel},
    KeywordMotif{"travel", Motif::Travel},
    KeywordMotif{"holiday", Motif::Travel},
    KeywordMotif{"旅行", Motif::Travel},
    KeywordMotif{"school", Motif::School},
    KeywordMotif{"study", Motif::School},
    KeywordMotif{"classroom", Motif::School},
    KeywordMotif{"library", Motif::School},
    KeywordMotif{"exam", Motif::School},
    KeywordMotif{"学校", Motif::School},
    KeywordMotif{"job", Motif::Work},
    KeywordMotif{"interview", Motif::Work},
    KeywordMotif{"work", Motif::Work},
    KeywordMotif{"office", Motif::Work},
    KeywordMotif{"meeting", Motif::Work},
    KeywordMotif{"business", Motif::Work},
    KeywordMotif{"工作", Motif::Work},
    KeywordMotif{"family", Motif::Home},
    KeywordMotif{"home", Motif::Home},
    KeywordMotif{"house", Motif::Home},
    KeywordMotif{"家庭", Motif::Home},
    KeywordMotif{"phone", Motif::Phone},
    KeywordMotif{"call", Motif::Phone},
    KeywordMotif{"电话", Motif::Phone},
    KeywordMotif{"bank", Motif::Bank},
    KeywordMotif{"money", Motif::Bank},
    KeywordMotif{"银行", Motif::Bank},
    KeywordMotif{"sport", Motif::Sport},
    KeywordMotif{"sports", Motif::Sport},
    KeywordMotif{"hobby", Motif::Sport},
    KeywordMotif{"运动", Motif::Sport},
    KeywordMotif{"music", Motif::Music},
    KeywordMotif{"concert", Motif::Music},
    KeywordMotif{"音乐", Motif::Music},
    KeywordMotif{"weather", Motif::Nature},
    KeywordMotif{"nature", Motif::Nature},
    KeywordMotif{"environment", Motif::Nature},
    KeywordMotif{"animals", Motif::Nature},
    KeywordMotif{"天气", Motif::Nature},
    KeywordMotif{"technology", Motif::Technology},
    KeywordMotif{"internet", Motif::Technology},
    KeywordMotif{"computer", Motif::Technology},
    KeywordMotif{"科技", Motif::Technology},
    KeywordMotif{"transport", Motif::Transport},
    KeywordMotif{"bus", Motif::Transport},
    KeywordMotif{"train", Motif::Transport},
    KeywordMotif{"taxi", Motif::Transport},
    KeywordMotif{"交通", Motif::Transport},
    KeywordMotif{"coffee", Motif::Cafe},
    KeywordMotif{"cafe", Motif::Cafe},
    KeywordMotif{"咖啡", Motif::Cafe},
    KeywordMotif{"time", Motif::Time},
    KeywordMotif{"daily routine", Motif::Time},
    KeywordMotif{"appointment", Motif::Time},
    KeywordMotif{"时间", Motif::Time},
    KeywordMotif{"ethics", Motif::Debate},
    KeywordMotif{"debate", Motif::Debate},
    KeywordMotif{"opinion", Motif::Debate},
    KeywordMotif{"society", Motif::Debate},
    KeywordMotif{"辩论", Motif::Debate},
};

} // namespace

Motif motifForTopics(const QStringList &topics)
{
    for (const QString &topic : topics) {
        for (const KeywordMotif &entry : kKeywords) {
            if (topic == QString::fromUtf8(entry.keyword))
                return entry.motif;
        }
    }
    return Motif::Conversation;
}

int motifHue(Motif motif)
{
    switch (motif) {
    case Motif::Hotel:
        return 215;
    case Motif::Restaurant:
        return 30;
    case Motif::Fruit:
        return 95;
    case Motif::Health:
        return 185;
    case Motif::Shopping:
        return 330;
    case Motif::Directions:
        return 140;
    case Motif::Travel:
        return 200;
    case Motif::School:
        return 45;
    case Motif::Work:
        return 225;
    case Motif::Home:
        return 20;
    case Motif::Phone:
        return 265;
    case Motif::Bank:
        return 160;
    case Motif::Sport:
        return 110;
    case Motif::Music:
        return 285;
    case Motif::Nature:
        return 120;
    case Motif::Technology:
        return 245;
    case Motif::Transport:
        return 55;
    case Motif::Cafe:
        return 25;
    case Motif::Time:
        return 300;
    case Motif::Debate:
        return 235;
    case Motif::Conversation:
        return 170;
    }
    return 170;
}

void drawMotif(QPainter &p, Motif motif, const Palette &c)
{
    switch (motif) {
    case Motif::Hotel:
        drawings::hotel(p, c);
        break;
    case Motif::Restaurant:
        drawings::restaurant(p, c);
        break;
    case Motif::Fruit:
        drawings::fruit(p, c);
        break;
    case Motif::Health:
        drawings::health(p, c);
        break;
    case Motif::Shopping:
        drawings::shopping(p, c);
        break;
    case Motif::Directions:
        drawings::directions(p, c);
        break;
    case Motif::Travel:
        drawings::travel(p, c);
        break;
    case Motif::School:
        drawings::school(p, c);
        break;
    case Motif::Work:
        drawings::work(p, c);
        break;
    case Motif::Home:
        drawings::home(p, c);
        break;
    case Motif::Phone:
        drawings::phone(p, c);
        break;
    case Motif::Bank:
        drawings::bank(p, c);
        break;
    case Motif::Sport:
        drawings::sport(p, c);
        break;
    case Motif::Music:
        drawings::music(p, c);
        break;
    case Motif::Nature:
        drawings::nature(p, c);
        break;
    case Motif::Technology:
        drawings::technology(p, c);
        break;
    case Motif::Transport:
        drawings::transport(p, c);
        break;
    case Motif::Cafe:
        drawings::cafe(p, c);
        break;
    case Motif::Time:
        drawings::time(p, c);
        break;
    case Motif::Debate:
        drawings::debate(p, c);
        break;
    case Motif::Conversation:
        drawings::conversation(p, c);
        break;
    }
}

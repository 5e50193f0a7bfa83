#pragma once

// The shape of the teacher's mouth, in design units around the mouth centre.
struct MouthShape
{
    double halfWidth = 34; // corner to centre
    double open = 0;       // height of the opening between the lips
    double round = 0;      // 0 spread .. 1 rounded and pushed forward
    double smile = 0.3;    // lift of the corners
    double upperTeeth = 0; // 0..1 how much of the upper teeth shows
    double lowerTeeth = 0;
    double tongue = 0;    // tongue resting low in the mouth
    double tongueTip = 0; // tongue tip raised behind the upper teeth (l, d, t, n)
    double tongueOut = 0; // tongue tip between the teeth (th)
    double bite = 0;      // lower lip tucked under the upper teeth (f, v)
    double pressed = 0;   // lips pressed together (p, b, m)

    static MouthShape closed() { return {}; }
    // The full shape of a viseme id of the 22-viseme scheme.
    static MouthShape forViseme(int visemeId);
    static MouthShape lerp(const MouthShape &from, const MouthShape &to, double t);
};

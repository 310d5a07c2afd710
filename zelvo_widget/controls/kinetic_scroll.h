#pragma once

class QAbstractScrollArea;

// Makes a scroll area follow a finger or a held mouse button, the way a touch
// screen in a lobby is used: a drag moves the content and a flick carries it
// on. A drag never reaches the controls under it as a tap; a short press and
// release still does.
class KineticScroll {
public:
    static void enable(QAbstractScrollArea* area);
};

// The person's progress and the panels over wolves and bears.
#include "game/persons/CPerson.h"

void CPerson::DrawProgressBar(Lark::Graphics* /*g*/) {
}

void CPerson::DrawRequirementPanel(Lark::Graphics* /*g*/) {
}

void CPerson::DrawShortagePanel(Lark::Graphics* /*g*/) {
}

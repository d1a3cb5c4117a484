// Steps of the chain explained one at a time, each with its sentence from its family's file.
#include "engine/ChainSteps.h"
#include "engine/EngineInternal.h"
#include "engine/StepWords.h"

namespace quadrel {
namespace {

std::string Sentence(const Layout& layout, const ExplainedStep& step)
{
    const detail::StepWords words = detail::WordsOf(layout, step);
    if (step.Kind == Technique::Contradiction)
        return detail::ContradictionSentence(words);
    return detail::StepOf(step.Kind).sentence(words);
}

} // namespace

const char* TechniqueName(Technique technique)
{
    switch (technique) {
    case Technique::NakedSingle:
        return "naked single";
    case Technique::HiddenSingle:
        return "hidden single";
    case Technique::NakedPair:
        return "naked pair";
    case Technique::NakedTriple:
        return "naked triple";
    case Technique::NakedQuad:
        return "naked quad";
    case Technique::HiddenPair:
        return "hidden pair";
    case Technique::HiddenTriple:
        return "hidden triple";
    case Technique::HiddenQuad:
        return "hidden quad";
    case Technique::Pointing:
        return "pointing";
    case Technique::Claiming:
        return "claiming";
    case Technique::RegionIntersection:
        return "region intersection";
    case Technique::XWing:
        return "X-Wing";
    case Technique::Swordfish:
        return "swordfish";
    case Technique::Jellyfish:
        return "jellyfish";
    case Technique::Contradiction:
        return "contradiction";
    }
    return "";
}

namespace {

std::vector<ExplainedStep> Explained(const Layout& layout, ExplainFrom from, const StepFilter* enough)
{
    const bool fromValues = from == ExplainFrom::Values;
    std::vector<ExplainedStep> steps;
    if (!layout.UnitTable.empty() || layout.Boards.empty()) {
        steps = detail::Explain(layout, fromValues, enough);
        for (ExplainedStep& step : steps)
            step.Text = Sentence(layout, step);
        return steps;
    }
    // A layout made in code may lack its tables; a copy gets them.
    Layout copy = layout;
    if (copy.HasCustomRegions != 0)
        BuildRegionMembership(copy);
    BuildUnits(copy);
    steps = detail::Explain(copy, fromValues, enough);
    for (ExplainedStep& step : steps)
        step.Text = Sentence(copy, step);
    return steps;
}

} // namespace

std::vector<ExplainedStep> ExplainSteps(const Layout& layout, ExplainFrom from)
{
    return Explained(layout, from, nullptr);
}

std::vector<ExplainedStep> ExplainStepsUntil(const Layout& layout, const StepFilter& enough, ExplainFrom from)
{
    return Explained(layout, from, &enough);
}

} // namespace quadrel

#include "config/DefaultConfig.h"

#include "config/NodeTables.h"

namespace quarrow {

void BuildDefaultConfig(ExportConfig& config, ConfigTree& entityTree, ConfigTree& dataTree) {
    config = ExportConfig{};
    entityTree = BuildEntityTree();
    dataTree = BuildDataTree();

    config.ConfigSignature = std::string(kConfigSignature);
    SetDataFileExt(config, "csv");
    config.HeaderLine = 1;
    config.SeparatorChoice = 0;
    SetFieldSeparator(config, ",");

    // Points, Lines with both ends, 2D and 3D polylines, both texts and blocks.
    using E = EntityNode;
    for (const E node : {E::Points, E::Lines, E::LineStartPoint, E::LineEndPoint, E::MultiLineText,
                         E::SingleLineText, E::Polylines2D, E::Polylines3D, E::Blocks}) {
        config.EntityFlags[std::size_t(node)] = 1;
        EntityNodeAt(entityTree, int(node))->SetChecked(true);
    }
    // Sub-options of an unchecked kind are disabled, as the entity tree editor leaves them.
    for (const E kindRoot : {E::Arcs, E::Splines, E::Faces3D})
        for (auto& child : EntityNodeAt(entityTree, int(kindRoot))->Children)
            child.SetState(NodeState::Disabled, true);
    for (const E expanded : {E::Lines, E::Polylines2D, E::Polylines3D})
        EntityNodeAt(entityTree, int(expanded))->SetState(NodeState::Expanded, true);

    using D = DataItem;
    for (const D item : {D::LineNumber, D::X, D::Y, D::Z, D::EntityLayer}) {
        config.DataFlags[std::size_t(item)] = 1;
        DataNodeWithIndex(dataTree, int(item))->SetChecked(true);
    }
    for (const D expanded : {D::LineNumber, D::X, D::Y, D::Z})
        DataNodeWithIndex(dataTree, int(expanded))->SetState(NodeState::Expanded, true);
    SetDataOption(config, kLineStartOption, "1");
    SetDataOption(config, kXDecimalsOption, "3");
    SetDataOption(config, kYDecimalsOption, "3");
    SetDataOption(config, kZDecimalsOption, "3");
    SetDataOption(config, kSequentialStartOption, "1");
    SetDataOption(config, kGroupStartOption, "1");
}

}  // namespace quarrow

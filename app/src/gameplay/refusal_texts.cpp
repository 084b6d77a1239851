/*
 * Turns a refusal code into a fixed sentence for the player. The switch has no default, so a
 * compiler that warns about unhandled enumerators can point at a newly added code. The views point
 * at string literals and stay valid for the whole run.
 */
#include "gameplay/refusal_texts.h"

namespace korvan::app {

std::string_view block_edit_error_text(BlockEditError e) {
  switch (e) {
    case BlockEditError::OutOfWorld: return "Блок за пределами игрового мира";
    case BlockEditError::OutOfReach: return "Слишком далеко — подойдите ближе";
    case BlockEditError::NothingToDig: return "Здесь нет твёрдого блока";
    case BlockEditError::CellOccupied: return "Клетка уже занята";
    case BlockEditError::NoSupport: return "Нужна опора: рядом нет твёрдого блока";
    case BlockEditError::NotPlaceable: return "Этот блок нельзя поставить";
    case BlockEditError::NoMaterial: return "Недостаточно ресурсов";
    case BlockEditError::NearObject: return "Рядом с постройкой или залежью редактировать нельзя";
    case BlockEditError::BlocksPlayer: return "Блок мешает игроку";
    case BlockEditError::BelowFloor: return "Ниже этого уровня копать нельзя";
  }
  return "";
}

}  // namespace korvan::app

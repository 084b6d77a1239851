/*
 * Maps a resource code to its particle material with a plain switch; the handle comes straight out
 * of Mats, so nothing is created here.
 */
#include "world/assets.h"

#include "content/content.h"

namespace korvan::app {

render::MaterialHandle item_material(const Mats& mats, u8 kind) {
  switch (static_cast<ResourceId>(kind)) {
    case ResourceId::iron_ore: return mats.spark_iron_ore;
    case ResourceId::copper_ore: return mats.spark_copper_ore;
    case ResourceId::coal: return mats.spark_coal;
    case ResourceId::stone: return mats.spark_stone;
    case ResourceId::iron_ingot:
    case ResourceId::copper_ingot: return mats.spark_ingot;
    case ResourceId::soil: return mats.spark_soil;
    case ResourceId::iron_plate: return mats.spark_iron_plate;
    case ResourceId::copper_wire: return mats.spark_copper_wire;
    case ResourceId::gear: return mats.spark_gear;
    case ResourceId::circuit: return mats.spark_circuit;
  }
  // The cast from u8 checks nothing, so a code that matches no case falls through to here.
  return mats.dust;
}

}  // namespace korvan::app

// The snake-case names of the enums (also their save-file spellings) and the CamelCase
// names used in diagnostic output.
#pragma once

#include <optional>
#include <string_view>

#include "engine/model/ids.h"

namespace korvan {

std::string_view snake_name(ResourceId v);
std::string_view snake_name(OreKind v);
std::string_view snake_name(BuildingType v);
std::string_view snake_name(RecipeId v);
std::string_view snake_name(AssemblyRecipeId v);
std::string_view snake_name(TechId v);
std::string_view snake_name(BlockKind v);
std::string_view snake_name(Dir v);

std::string_view diag_name(ResourceId v);
std::string_view diag_name(OreKind v);
std::string_view diag_name(BuildingType v);
std::string_view diag_name(RecipeId v);
std::string_view diag_name(AssemblyRecipeId v);
std::string_view diag_name(TechId v);
std::string_view diag_name(BlockKind v);
std::string_view diag_name(Dir v);

// Reverse lookup of snake_name: parse_name<TechId>("telemetry").
template <class E>
std::optional<E> parse_name(std::string_view s);

// The default of 0 makes parse_name try no codes at all, so an enum with a snake_name overload but
// no specialisation below parses every text as unknown. A new enum needs both.
template <class E>
inline constexpr std::size_t kEnumCount = 0;
template <>
inline constexpr std::size_t kEnumCount<ResourceId> = kResourceCount;
// Smaller than the table that ores share with resources, so parse_name<OreKind>("iron_ingot")
// finds nothing although that table holds the word.
template <>
inline constexpr std::size_t kEnumCount<OreKind> = kOreCount;
template <>
inline constexpr std::size_t kEnumCount<BuildingType> = kBuildingTypeCount;
template <>
inline constexpr std::size_t kEnumCount<RecipeId> = kRecipeCount;
template <>
inline constexpr std::size_t kEnumCount<AssemblyRecipeId> = kAssemblyRecipeCount;
template <>
inline constexpr std::size_t kEnumCount<TechId> = kTechCount;
template <>
inline constexpr std::size_t kEnumCount<BlockKind> = kBlockKindCount;
template <>
inline constexpr std::size_t kEnumCount<Dir> = kDirCount;

// Tries the codes in ascending order and compares the exact text, case included. "telemetry" as a
// TechId matches at code 5; "Telemetry" matches nothing.
template <class E>
std::optional<E> parse_name(std::string_view s) {
  // Codes run without gaps from 0, which is what lets the index be cast straight to the enum. A
  // gap would leave the last values untried.
  for (std::size_t i = 0; i < kEnumCount<E>; ++i)
    if (snake_name(static_cast<E>(i)) == s) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace korvan

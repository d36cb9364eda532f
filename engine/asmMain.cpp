// Run driver and statement dispatcher.
namespace engine {}

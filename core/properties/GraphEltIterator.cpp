// The one instantiation of the graph filter iterators.
#include "vekra/AbstractProperty.h"

namespace vkr {

template class GraphEltIterator<node>;
template class GraphEltIterator<edge>;

}  // namespace vkr

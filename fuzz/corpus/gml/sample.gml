graph [
  directed 0
  color "((color &quot;color&quot; (255,128,0,255)))"
  name "sample &quot;ring&quot; graph"
  version 1.5
  view "((DataSet &quot;view&quot; ((coord &quot;origin&quot; (0,0,0))(float &quot;scale&quot; 0.5)(int &quot;width&quot; 640))))"
  node [
    id 0
  ]
  node [
    id 1
  ]
  node [
    id 2
  ]
  node [
    id 3
  ]
  node [
    id 4
  ]
  node [
    id 5
  ]
  node [
    id 6
  ]
  node [
    id 7
  ]
  node [
    id 8
  ]
  node [
    id 9
  ]
  edge [
    source 0
    target 1
  ]
  edge [
    source 1
    target 2
  ]
  edge [
    source 2
    target 3
  ]
  edge [
    source 3
    target 4
  ]
  edge [
    source 4
    target 5
  ]
  edge [
    source 5
    target 6
  ]
  edge [
    source 6
    target 7
  ]
  edge [
    source 7
    target 8
  ]
  edge [
    source 8
    target 9
  ]
  edge [
    source 9
    target 0
  ]
  edge [
    source 0
    target 5
  ]
  edge [
    source 2
    target 7
  ]
]
